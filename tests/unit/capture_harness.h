#pragma once
// The host's dispatcher on a FakePlatform inside a temporary HOME, with a fake capture facility
// registered, for the capture, export and link command tests.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/app_identifier.h"
#include "app/manifest.h"
#include "commands/dispatcher.h"
#include "fake_capture.h"
#include "fake_platform.h"
#include "framework/core/app.h"
#include "temp_home.h"

namespace kelpa::captest {

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record_app_identifier(kAppIdentifier);
    layer_ = std::make_shared<FakeCaptureLayer>();
    facility_ = std::make_shared<CaptureFacility>();
    facility_->layer = layer_;
    auto platform = make_platform();
    platform_ = platform.get();
    platform_->run_posted_inline = true;
    fw::AppBuilder builder(build_manifest(), fw::AssetTable{});
    builder.invoke_handler(invoke_handler).manage(facility_);
    configure(builder);
    app_ = builder.build(std::move(platform));
  }

  virtual std::unique_ptr<fwtest::FakePlatform> make_platform() { return std::make_unique<fwtest::FakePlatform>(); }
  // Further services or states a test needs.
  virtual void configure(fw::AppBuilder&) {}

  fw::Json call(const std::string& cmd, const fw::Json& args = fw::Json::object(), const std::string& window = "main") {
    fw::Json request{{"id", 1}, {"cmd", cmd}, {"args", args}};
    std::optional<fw::Json> reply;
    app_->handle_message(window, fw::dump_json(request), [&](std::string text) { reply = fw::Json::parse(text); });
    EXPECT_TRUE(platform_->pump_until([&] { return reply.has_value(); })) << cmd << " was not answered";
    if (!reply) return nullptr;
    reply->erase("id");
    return *reply;
  }
  // The answer and what the command wrote to standard error.
  std::pair<fw::Json, std::string> call_logged(const std::string& cmd, const fw::Json& args = fw::Json::object()) {
    ::testing::internal::CaptureStderr();
    fw::Json reply = call(cmd, args);
    return {reply, ::testing::internal::GetCapturedStderr()};
  }

  static fw::Json ok(const fw::Json& value) { return fw::Json{{"ok", true}, {"value", value}}; }
  static fw::Json err(const std::string& text) { return fw::Json{{"ok", false}, {"error", text}}; }

  std::filesystem::path home() const { return home_.root(); }
  // The program's data folder inside the temporary HOME.
  std::filesystem::path data() const { return home_.root() / "data" / kAppIdentifier; }

  kelpa::testing::TempHome home_;
  std::shared_ptr<FakeCaptureLayer> layer_;
  std::shared_ptr<CaptureFacility> facility_;
  fwtest::FakePlatform* platform_ = nullptr;
  std::unique_ptr<fw::Application> app_;
};

}  // namespace kelpa::captest
