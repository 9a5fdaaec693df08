/*
 * Ties a WebDriver session to the program's own windows through two WebKit signals. hold_back()
 * parks the configuration of the "main" window while no session exists. on_automation_started()
 * then stops further holding, gives the session a name and version, and subscribes to its requests
 * for a view. The first such request reaches first_web_view(), which opens the parked window, or
 * looks for one already open, and returns its view.
 */
#include "automation.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "callback_guard.h"
#include "desktop_platform.h"
#include "framework/core/log.h"
#include "glib_owned.h"
#include "host_window.h"

namespace kelpa::fw::gtk {
namespace {

constexpr const char* kDefaultName = "Kelpa";
constexpr guint64 kDefaultVersion[3] = {0, 2, 0};

// "1.2.3" → {1, 2, 3}; false when the text is not three dot-separated numbers.
bool parse_version(const std::string& text, guint64 (&out)[3]) {
  glib::Strv parts(g_strsplit(text.c_str(), ".", 0));
  bool ok = g_strv_length(parts.get()) == 3;
  for (int i = 0; ok && i < 3; ++i) {
    // Each part must be plain decimal digits up to 65535, so "1.2.x" fails, but only after 1 and 2
    // have been written to `out`.
    ok = g_ascii_string_to_unsigned(parts.get()[i], 10, 0, G_MAXUINT16, &out[i], nullptr);
  }
  return ok;
}

}  // namespace

Automation::Automation(DesktopPlatform& platform, WebKitWebContext* context) : platform_(platform), context_(context) {
  webkit_web_context_set_automation_allowed(context_, TRUE);
  started_handler_ =
      g_signal_connect(context_, "automation-started", G_CALLBACK(&Automation::on_automation_started), this);
}

Automation::~Automation() {
  // The context is held as a plain pointer without a reference, so it must still be alive here.
  if (started_handler_) g_signal_handler_disconnect(context_, started_handler_);
}

bool Automation::hold_back(const WindowConfig& config) {
  if (config.label != kMainLabel || session_started_ || served_ || held_main_) return false;
  held_main_ = config;
  log_line("kelpa", std::string("automation: the \"") + kMainLabel + "\" window opens when WebDriver asks for it");
  return true;
}

void Automation::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  guarded("automation session", [&] {
    auto* automation = static_cast<Automation*>(self);
    automation->session_started_ = true;

    std::string name = kDefaultName;
    guint64 version[3] = {kDefaultVersion[0], kDefaultVersion[1], kDefaultVersion[2]};
    if (Application* app = automation->platform_.app()) {
      const Identity& identity = app->manifest().identity;
      // An empty or invalid UTF-8 product name leaves the default in place.
      if (!identity.product_name.empty() && g_utf8_validate(identity.product_name.c_str(), -1, nullptr)) {
        name = identity.product_name;
      }
      // Parsed into a separate array because a failed parse can leave it partly filled; `version`
      // changes only as a whole.
      guint64 parsed[3];
      if (parse_version(identity.version, parsed)) std::copy(parsed, parsed + 3, version);
    }
    glib::Owned<WebKitApplicationInfo, webkit_application_info_unref> info(webkit_application_info_new());
    webkit_application_info_set_name(info.get(), name.c_str());
    webkit_application_info_set_version(info.get(), version[0], version[1], version[2]);
    webkit_automation_session_set_application_info(session, info.get());

    g_signal_connect(session, "create-web-view", G_CALLBACK(&Automation::on_create_web_view), self);
  });
}

WebKitWebView* Automation::on_create_web_view(WebKitAutomationSession*, gpointer self) {
  return guarded_or<WebKitWebView*>(nullptr, "automation browsing context",
                                    [&] { return static_cast<Automation*>(self)->first_web_view(); });
}

WebKitWebView* Automation::first_web_view() {
  // Only the first request is answered: pages never get new windows, and the windows the program
  // opens itself are reachable through the session's window handles.
  if (served_) return nullptr;
  // Set before the window is opened, so a request that fails below still counts as the one
  // answered.
  served_ = true;
  if (held_main_) {
    WindowConfig config = std::move(*held_main_);
    // Moving from the value leaves the optional engaged; without the reset, holds() would go on
    // reporting the window as held.
    held_main_.reset();
    platform_.open_window(config);
  }
  HostWindow* main = platform_.find(kMainLabel);
  if (!main) {
    log_line("kelpa", std::string("automation: there is no \"") + kMainLabel + "\" window to drive");
    return nullptr;
  }
  return main->web_view();
}

}  // namespace kelpa::fw::gtk
