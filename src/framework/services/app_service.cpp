#include "app_service.h"

namespace kelpa::fw {
namespace {

class AppService final : public Service {
 public:
  std::string name() const override { return "app"; }
  void register_commands(CommandTable& table) override {
    table.sync("app.name", [](Call& c) -> Json { return c.app.manifest().identity.product_name; });
    table.sync("app.version", [](Call& c) -> Json { return c.app.manifest().identity.version; });
    table.sync("app.identifier", [](Call& c) -> Json { return c.app.manifest().identity.identifier; });
    // No installer bundle describes a running build on this platform.
    table.sync("app.bundle_type", [](Call&) -> Json { return nullptr; });
    table.sync("app.supports_multiple_windows", [](Call&) -> Json { return true; });
    table.sync("app.framework_version", [](Call&) -> Json { return kFrameworkVersion; });
    // The calling page has saved what it holds for an exit without asking (exit_request.h).
    table.sync("app.exit_ready", [](Call& c) -> Json {
      c.app.exit_answered(c.window());
      return nullptr;
    });
  }
};

}  // namespace

std::unique_ptr<Service> make_app_service() { return std::make_unique<AppService>(); }

}  // namespace kelpa::fw
