#pragma once
// Builds a real Application (routing, grants, services) on a FakePlatform with a small test
// manifest, inside a private HOME and XDG folders, and sends it requests the way a page does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fake_platform.h"
#include "framework/core/app.h"
#include "framework/services/all.h"
#include "temp_home.h"

namespace kelpa::fwtest {

namespace stdfs = std::filesystem;

// A private HOME with its XDG folders (see temp_home.h) and TMPDIR inside it, for one test.
class ServiceEnv {
 public:
  ServiceEnv() {
    stdfs::create_directories(tmp());
    home_.env().set("TMPDIR", tmp().string());
  }

  const stdfs::path& root() const { return home_.root(); }
  stdfs::path home() const { return home_.root(); }
  stdfs::path data_home() const { return home_.root() / "data"; }
  stdfs::path config_home() const { return home_.root() / "config"; }
  stdfs::path cache_home() const { return home_.root() / "cache"; }
  stdfs::path state_home() const { return home_.root() / "state"; }
  stdfs::path tmp() const { return home_.root() / "tmp"; }

  // Sets (or with nullptr unsets) a variable until the test ends.
  void set(const std::string& name, const char* value) {
    home_.env().set(name, value ? std::optional<std::string>(value) : std::nullopt);
  }

 private:
  kelpa::testing::TempHome home_;
};

inline constexpr const char* kIdentifier = "com.kelpa.test";

// Grants shaped like the program's: some commands for every window kind, some for a few.
inline Manifest test_manifest() {
  const std::vector<std::string> all = {"main", "capture", "note-*", "drawing-*"};
  Manifest m;
  m.identity = {kIdentifier, "Kelpa Test", "0.2.0", "test build", "kelpa-test"};
  m.grants = {
      {"app", {"name", "version", "identifier", "bundle_type", "supports_multiple_windows", "framework_version"}, all},
      {"event", {"listen", "unlisten", "emit", "emit_to"}, all},
      {"fs", {"exists", "mkdir", "read_dir", "remove", "write_file"}, all},
      {"fs", {"read_file"}, {"main", "capture", "drawing-*"}},
      {"fs", {"rename"}, {"main", "drawing-*"}},
      {"path",
       {"resolve_directory", "join", "normalize", "resolve", "dirname", "basename", "extname", "is_absolute"},
       all},
      {"os",
       {"platform", "os_type", "family", "arch", "version", "exe_extension", "locale"},
       {"main", "note-*", "drawing-*"}},
      {"clipboard", {"write_image"}, {"main", "capture", "drawing-*"}},
      {"dialog", {"open"}, {"main"}},
      {"dialog", {"save"}, {"main", "capture", "drawing-*"}},
      {"opener", {"open_url", "open_path"}, {"main"}},
      {"webview", {"create_webview_window"}, {"main", "note-*", "drawing-*"}},
  };
  m.file_scopes = {"$APPLOCALDATA/drawings", "$APPLOCALDATA/capture-tmp"};
  return m;
}

struct Reply {
  bool ok = false;
  Json value;
  std::string error;
  Json raw;
};

inline std::ostream& operator<<(std::ostream& os, const Reply& r) { return os << dump_json(r.raw); }

// An application with every framework service of this folder, on a FakePlatform.
class Harness {
 public:
  explicit Harness(Manifest manifest = test_manifest()) {
    auto platform = std::make_unique<FakePlatform>();
    platform_ = platform.get();
    AppBuilder builder(std::move(manifest), AssetTable{});
    builder.service(make_app_service())
        .service(make_event_service())
        .service(make_fs_service())
        .service(make_path_service())
        .service(make_os_service())
        .service(make_clipboard_service())
        .service(make_dialog_service())
        .service(make_opener_service())
        .service(make_webview_service());
    app_ = builder.build(std::move(platform));
  }

  Application& app() { return *app_; }
  FakePlatform& platform() { return *platform_; }

  // Sends a request and keeps its answer text in the returned slot once it arrives.
  std::shared_ptr<std::optional<std::string>> send(const std::string& label, const std::string& command,
                                                   Json args = Json::object()) {
    auto slot = std::make_shared<std::optional<std::string>>();
    Json request = {{"id", ++next_id_}, {"cmd", command}, {"args", std::move(args)}};
    app_->handle_message(label, dump_json(request), [slot](std::string text) {
      EXPECT_FALSE(slot->has_value()) << "answered twice";
      *slot = std::move(text);
    });
    return slot;
  }

  static Reply parse(const std::string& text) {
    Reply r;
    r.raw = Json::parse(text);
    r.ok = r.raw.at("ok").get<bool>();
    if (r.ok) {
      r.value = r.raw.at("value");
    } else {
      r.error = r.raw.at("error").get<std::string>();
    }
    return r;
  }

  // Sends a request and waits (running posted tasks) for its answer.
  Reply call(const std::string& label, const std::string& command, Json args = Json::object()) {
    auto slot = send(label, command, std::move(args));
    if (!platform_->pump_until([&] { return slot->has_value(); })) {
      ADD_FAILURE() << command << " from " << label << " was not answered";
      return Reply{false, nullptr, "<no answer>", nullptr};
    }
    return parse(**slot);
  }

  // The answer's value; the test fails when the command failed.
  Json value(const std::string& label, const std::string& command, Json args = Json::object()) {
    Reply r = call(label, command, std::move(args));
    EXPECT_TRUE(r.ok) << command << ": " << r.error;
    return r.value;
  }

  // The answer's error text; the test fails when the command succeeded.
  std::string error(const std::string& label, const std::string& command, Json args = Json::object()) {
    Reply r = call(label, command, std::move(args));
    EXPECT_FALSE(r.ok) << command << " answered " << dump_json(r.value);
    return r.error;
  }

 private:
  FakePlatform* platform_ = nullptr;
  std::unique_ptr<Application> app_;
  int next_id_ = 0;
};

// A private HOME for each test and an application built inside it.
class ServiceTest : public ::testing::Test {
 protected:
  ServiceTest() : harness_(std::make_unique<Harness>()) {}

  Harness& h() { return *harness_; }
  stdfs::path data_dir() const { return env_.data_home() / kIdentifier; }

  ServiceEnv env_;  // declared first: the application reads the environment when it is built

 private:
  std::unique_ptr<Harness> harness_;
};

}  // namespace kelpa::fwtest
