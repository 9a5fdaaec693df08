#pragma once
// The message bridge of one web view: page requests reach Application::handle_message with the
// label of the window that sent them, answers go back to the request's promise, and event
// messages are delivered into the page.
#include <webkit2/webkit2.h>

#include <string>

#include "glib_owned.h"

namespace kelpa::fw::gtk {

class DesktopPlatform;

class Bridge {
 public:
  // Builds the web view's own content manager with the bridge's scripts and message handler.
  Bridge(DesktopPlatform& platform, std::string window_label);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Passed as the "user-content-manager" construct property of the web view.
  WebKitUserContentManager* content_manager() const { return manager_.get(); }
  // The web view whose messages this bridge receives; it must use content_manager().
  void attach(WebKitWebView* view) { view_ = view; }
  void detach() { view_ = nullptr; }

  void deliver(const std::string& message);

 private:
  static gboolean on_message(WebKitUserContentManager* manager, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer self);
  void handle(JSCValue* value, WebKitScriptMessageReply* reply);

  DesktopPlatform& platform_;
  std::string label_;
  glib::Object<WebKitUserContentManager> manager_;
  WebKitWebView* view_ = nullptr;
  gulong handler_id_ = 0;
};

}  // namespace kelpa::fw::gtk
