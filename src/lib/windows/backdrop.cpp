#include "windows/backdrop.h"

#include <chrono>

#include "framework/core/app.h"
#include "framework/services/window_service.h"

namespace kelpa {
namespace {

// A task that never comes back (the main loop ended first) must not hold a worker for ever.
constexpr auto kMainThreadWait = std::chrono::seconds(10);

}  // namespace

BackdropEffect parse_backdrop_effect(const std::string& name, bool dark) {
  if (name == "mica") return {BackdropKind::Mica, dark, std::nullopt};
  if (name == "micaAlt") return {BackdropKind::MicaAlt, dark, std::nullopt};
  if (name == "acrylic") {
    const fw::Rgba tint = dark ? fw::Rgba{24, 24, 24, 160} : fw::Rgba{243, 243, 243, 160};
    return {BackdropKind::Acrylic, dark, tint};
  }
  throw fw::CommandError("unknown window backdrop effect: " + name);
}

fw::Result<void> apply_backdrop_on_main_thread(fw::Application& app, const std::string& label,
                                               const std::optional<BackdropEffect>& effect) {
  if (!app.platform().window(label)) return fw::Failure{fw::window_not_found_text(label)};
  // The window system here offers no Mica, Mica Alt or Acrylic backdrop: the window keeps its
  // transparent frame, which is what clearing gives too.
  (void)effect;
  return {};
}

fw::Json set_window_backdrop(fw::Call& call) {
  const std::string label = call.window();
  fw::Args args = call.args();
  const std::optional<std::string> name = args.optional_text("effect");
  const bool dark = args.boolean("dark");
  std::optional<BackdropEffect> effect;
  if (name) effect = parse_backdrop_effect(*name, dark);

  fw::Application* app = &call.app;
  std::optional<fw::Result<void>> applied;
  try {
    applied = call.app.platform().main_thread().run_and_wait(
        [app, label, effect] { return apply_backdrop_on_main_thread(*app, label, effect); }, kMainThreadWait);
  } catch (const std::exception& e) {
    throw fw::CommandError(std::string("failed to schedule window backdrop: ") + e.what());
  }
  if (!applied) throw fw::CommandError("window backdrop task was dropped");
  applied->value();
  return nullptr;
}

}  // namespace kelpa
