#include "bridge.h"

#include <memory>

#include "framework/core/app.h"
#include "framework/core/app_origin.h"
#include "bridge_scripts.h"
#include "callback_guard.h"
#include "desktop_platform.h"
#include "framework/core/json.h"
#include "glib_owned.h"
#include "framework/core/request_reader.h"

namespace kelpa::fw::gtk {
namespace {

void add_script(WebKitUserContentManager* manager, const std::string& source, const char* world) {
  const char* allow[] = {kAppUrlPattern, nullptr};
  glib::Owned<WebKitUserScript, webkit_user_script_unref> script(
      world ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, allow, nullptr)
            : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr));
  webkit_user_content_manager_add_script(manager, script.get());
}

// One pending answer. It holds the reply object (and the JavaScript context its value is made in)
// until the application answers; an answer that never comes releases them when the last copy of
// the reply function goes, and WebKit then settles the page's promise without a value, which the
// bridge script turns into an error answer under the request's id.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(glib::ref(context)) {}

  void answer(const std::string& text) {
    if (answered_) return;
    answered_ = true;
    // Invalid UTF-8 would make the JavaScript string unpredictable; the answers are JSON texts
    // the host wrote, so this only guards against a bug.
    glib::Object<JSCValue> value(jsc_value_new_string(context_.get(), glib::valid_utf8(text).c_str()));
    webkit_script_message_reply_return_value(reply_.get(), value.get());
  }

 private:
  glib::Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref> reply_;
  glib::Object<JSCContext> context_;
  bool answered_ = false;
};

// `text` as a GVariant string without a second copy or check: a valid UTF-8 text without NUL bytes
// (broken bytes replaced), or null when even that fails.
GVariant* string_argument(const std::string& text) {
  std::string valid = g_utf8_validate_len(text.data(), text.size(), nullptr) ? text : glib::valid_utf8(text);
  if (!g_utf8_validate_len(valid.data(), valid.size(), nullptr)) return nullptr;
  // A serialised GVariant string is its bytes and a closing NUL, which c_str() holds.
  auto* owned = new std::string(std::move(valid));
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->c_str(), owned->size() + 1, [](gpointer data) { delete static_cast<std::string*>(data); }, owned);
  GVariant* value = g_variant_new_from_bytes(G_VARIANT_TYPE_STRING, bytes, TRUE);
  g_bytes_unref(bytes);
  return value;
}

// The error answer for a request whose handling failed inside the host.
std::string failure_answer(const std::string& request, const char* what) {
  Json answer = Json::object();
  answer["id"] = recover_request_id(request);
  answer["ok"] = false;
  answer["error"] = std::string("internal error: ") + (what ? what : "unknown");
  return dump_json(answer);
}

}  // namespace

Bridge::Bridge(DesktopPlatform& platform, std::string window_label)
    : platform_(platform), label_(std::move(window_label)) {
  manager_.reset(webkit_user_content_manager_new());
  // Without an application (never the case for a window that opens) no request is answered, so the
  // limits would not matter.
  const Application* app = platform_.app();
  const Json limits =
      app ? app->request_limits() : Json{{"default", kDefaultRequestLimit}, {"commands", Json::object()}};
  add_script(manager_.get(), bridge_world_script(limits), kBridgeWorld);
  add_script(manager_.get(), page_world_script(label_), nullptr);
  std::string signal = std::string("script-message-with-reply-received::") + kMessageHandler;
  handler_id_ = g_signal_connect(manager_.get(), signal.c_str(), G_CALLBACK(&Bridge::on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager_.get(), kMessageHandler, kBridgeWorld);
}

Bridge::~Bridge() {
  if (handler_id_) g_signal_handler_disconnect(manager_.get(), handler_id_);
  webkit_user_content_manager_unregister_script_message_handler_in_world(manager_.get(), kMessageHandler, kBridgeWorld);
}

gboolean Bridge::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                            gpointer self) {
  guarded("bridge message", [&] { static_cast<Bridge*>(self)->handle(value, reply); });
  return TRUE;
}

void Bridge::handle(JSCValue* value, WebKitScriptMessageReply* reply) {
  Application* app = platform_.app();
  // Only our own documents are answered; for anything else the reply object is left alone and
  // WebKit finishes it without a value.
  const char* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  if (!app || !uri || !is_app_uri(uri) || !jsc_value_is_string(value)) return;

  glib::Text raw(jsc_value_to_string(value));
  if (!raw) return;
  const std::string text(raw.get());

  // WebKit objects belong to the main thread, but the last copy of the reply function may go on
  // a worker: the release is then sent there.
  std::shared_ptr<PendingReply> pending(
      new PendingReply(reply, jsc_value_get_context(value)),
      [main = platform_.main_thread()](PendingReply* p) { main.run([owned = std::shared_ptr<PendingReply>(p)] {}); });
  // The application hands every answer over on the main thread.
  auto answer = [pending](const std::string& reply_text) { pending->answer(reply_text); };
  try {
    app->handle_message(label_, text, answer);
  } catch (const std::exception& e) {
    // The page waits for exactly one answer per request; a failure inside the host still gets one.
    answer(failure_answer(text, e.what()));
  }
}

void Bridge::deliver(const std::string& message) {
  if (!view_) return;
  const char* uri = webkit_web_view_get_uri(view_);
  if (!uri || !is_app_uri(uri)) return;
  // The message goes as the argument of a call rather than inside a script's source: a change over
  // many notes makes it megabytes, which would be escaped here and parsed as source by the page.
  GVariant* argument = string_argument(message);
  if (!argument) return;
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert_value(&arguments, "message", argument);
  webkit_web_view_call_async_javascript_function(view_, kDeliverArgumentBody, -1, g_variant_dict_end(&arguments),
                                                 kBridgeWorld, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace kelpa::fw::gtk
