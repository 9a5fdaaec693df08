#pragma once
// WebDriver support (--automation). WebKitWebDriver starts the program and opens an automation
// session; its first request for a browsing context gets the web view of the "main" window.
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "framework/core/manifest.h"

namespace kelpa::fw::gtk {

class DesktopPlatform;

class Automation {
 public:
  static constexpr const char* kMainLabel = "main";

  // Allows automation on the context and waits for the driver's session.
  Automation(DesktopPlatform& platform, WebKitWebContext* context);
  ~Automation();
  Automation(const Automation&) = delete;
  Automation& operator=(const Automation&) = delete;

  // True when the creation of `config` is held back until the driver asks for its first browsing
  // context: the "main" window, asked for before any session exists. The driver then gets a
  // view whose whole life it observed.
  bool hold_back(const WindowConfig& config);
  bool holds(const std::string& label) const { return held_main_ && held_main_->label == label; }

 private:
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self);
  WebKitWebView* first_web_view();

  DesktopPlatform& platform_;
  WebKitWebContext* context_;
  gulong started_handler_ = 0;
  std::optional<WindowConfig> held_main_;
  bool session_started_ = false;
  bool served_ = false;
};

}  // namespace kelpa::fw::gtk
