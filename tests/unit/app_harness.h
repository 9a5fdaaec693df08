#pragma once
// An application on a FakePlatform built the way a test needs it (its own manifest, services,
// handlers and states), with requests sent the way a page sends them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "fake_platform.h"
#include "framework/core/app.h"
#include "service_harness.h"

namespace kelpa::fwtest {

class AppHarness {
 public:
  AppHarness(Manifest manifest, const std::function<void(AppBuilder&)>& configure,
             std::unique_ptr<FakePlatform> platform = std::make_unique<FakePlatform>()) {
    platform_ = platform.get();
    AppBuilder builder(std::move(manifest), AssetTable{});
    configure(builder);
    app_ = builder.build(std::move(platform));
  }

  Application& app() { return *app_; }
  FakePlatform& platform() { return *platform_; }

  // Opens a window the way the platform does when a page or the manifest asks for one.
  FakeWindow& open(const std::string& label, const std::function<void(WindowConfig&)>& adjust = {}) {
    WindowConfig config;
    config.label = label;
    if (adjust) adjust(config);
    platform_->create_window(config);
    return *platform_->fake_window(label);
  }

  Reply call(const std::string& label, const std::string& command, Json args = Json::object()) {
    auto slot = std::make_shared<std::optional<std::string>>();
    Json request = {{"id", ++next_id_}, {"cmd", command}, {"args", std::move(args)}};
    app_->handle_message(label, dump_json(request), [slot](std::string text) { *slot = std::move(text); });
    if (!platform_->pump_until([&] { return slot->has_value(); })) {
      ADD_FAILURE() << command << " from " << label << " was not answered";
      return Reply{false, nullptr, "<no answer>", nullptr};
    }
    return Harness::parse(**slot);
  }
  Json value(const std::string& label, const std::string& command, Json args = Json::object()) {
    Reply r = call(label, command, std::move(args));
    EXPECT_TRUE(r.ok) << command << ": " << r.error;
    return r.value;
  }
  std::string error(const std::string& label, const std::string& command, Json args = Json::object()) {
    Reply r = call(label, command, std::move(args));
    EXPECT_FALSE(r.ok) << command << " answered " << dump_json(r.value);
    return r.error;
  }

  // The event messages delivered to `label` so far, as JSON, in order.
  std::vector<Json> events_to(const std::string& label) {
    platform_->run_pending();
    std::vector<Json> out;
    for (const auto& d : platform_->deliveries) {
      if (d.label == label) out.push_back(Json::parse(d.message));
    }
    return out;
  }

 private:
  FakePlatform* platform_ = nullptr;
  std::unique_ptr<Application> app_;
  int next_id_ = 0;
};

}  // namespace kelpa::fwtest
