/*
 * Gets a screenshot from the desktop portal over the session bus and turns the file it names into
 * an opaque RGBA image. Both public calls use request(), which subscribes to the Response signal,
 * sends the call and then runs a private main context until on_response or on_timeout marks the
 * shared Wait. screenshot() decodes and deletes the file; request_permission() consults the
 * permission store first and, if it has to ask, deletes the picture unread. Everything blocks the
 * calling thread, for as long as the answer timeout allows.
 */
#include "capture/portal_screenshot.h"

#include <gio/gio.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <random>
#include <system_error>

#include "capture/png_codec.h"
#include "capture/read_file.h"
#include "framework/gtk/glib_owned.h"

namespace kelpa {
namespace {

namespace glib = fw::glib;

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

// The portal's answer to one request: 0 success, 1 cancelled by the user, 2 refused otherwise.
struct Answer {
  guint32 code = 2;
  std::string uri;
};

// Needs no lock: both callbacks run inside the loop in request(), on the thread that reads these
// fields. It lives on that function's stack, so the subscription has to end before it does.
struct Wait {
  bool answered = false;
  bool timed_out = false;
  Answer answer;
};

void on_response(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                 gpointer data) {
  auto* wait = static_cast<Wait*>(data);
  // The first well-formed answer wins; a signal of another type is ignored and the wait goes on.
  if (wait->answered || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
  glib::Variant results;
  // "@a{sv}" yields a reference that `results` releases, while "&s" only borrows the text inside
  // it, hence the copy into a string. An answer without a uri still counts as answered and leaves
  // the string empty.
  g_variant_get(parameters, "(u@a{sv})", &wait->answer.code, static_cast<GVariant**>(glib::out(results)));
  const gchar* uri = nullptr;
  if (results && g_variant_lookup(results.get(), "uri", "&s", &uri) && uri) wait->answer.uri = uri;
  wait->answered = true;
}

gboolean on_timeout(gpointer data) {
  static_cast<Wait*>(data)->timed_out = true;
  return G_SOURCE_REMOVE;
}

// The token becomes the last element of an object path, so it is limited to letters, digits and
// underscores, as in "kelpa48213_0". The counter keeps two requests of this process apart even if
// they draw the same random number.
std::string random_token() {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  return "kelpa" + std::to_string(rd() % 1000000) + "_" + std::to_string(counter.fetch_add(1));
}

// A main context of this thread's own for the portal's signals, so waiting for an answer never
// touches the toolkit's main loop.
class ThreadContext {
 public:
  // GDBus delivers a signal to the context that was the thread's default at subscription, so this
  // object must exist before subscribing. Pushing and popping have to happen on the same thread.
  ThreadContext() : context_(g_main_context_new()) { g_main_context_push_thread_default(context_.get()); }
  ~ThreadContext() { g_main_context_pop_thread_default(context_.get()); }
  ThreadContext(const ThreadContext&) = delete;
  ThreadContext& operator=(const ThreadContext&) = delete;
  GMainContext* get() const { return context_.get(); }

 private:
  glib::MainContext context_;
};

class Bus {
 public:
  Bus() {
    glib::Error error;
    // The session connection is shared within the process; this holds just a reference to it.
    bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, glib::out(error)));
    if (!bus_) throw PortalUnavailable("no session bus: " + glib::message(error));
  }
  GDBusConnection* get() const { return bus_.get(); }

 private:
  glib::Object<GDBusConnection> bus_;
};

// A subscription to one D-Bus signal, ended when this goes.
class Subscription {
 public:
  // The connection is borrowed, so the Bus must outlive the subscription.
  explicit Subscription(GDBusConnection* bus) : bus_(bus) {}
  ~Subscription() { reset(); }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // An id of 0 means no subscription. When a new one is passed, it was already made while the old
  // one was active, so switching leaves no gap.
  void reset(guint id = 0) {
    if (id_) g_dbus_connection_signal_unsubscribe(bus_, id_);
    id_ = id;
  }

 private:
  GDBusConnection* bus_;
  guint id_ = 0;
};

class DesktopPortal final : public ScreenshotPortal {
 public:
  explicit DesktopPortal(PortalOptions options) : options_(std::move(options)) {}

  // Both refusals throw PortalRefused and differ only in text; a missing portal or an expired wait
  // throws another type from request().
  RgbaImage screenshot() override {
    Answer answer = request();
    if (answer.code == 1) throw PortalRefused("portal_permission_denied: the screenshot was cancelled");
    if (answer.code != 0) throw PortalRefused("portal_permission_denied: the system refused the screenshot");
    return take_picture(answer.uri);
  }

  // A stored yes or no settles the matter without asking. Otherwise the answer code decides: 0 is
  // granted, 1 declined, anything else counts as no dialog.
  PortalPermission request_permission() override {
    if (auto stored = stored_permission()) return *stored;
    Answer answer = request();
    if (answer.code == 0) {
      // The picture only proved the permission: it is not kept.
      remove_picture(answer.uri);
      return PortalPermission::Granted;
    }
    return answer.code == 1 ? PortalPermission::Declined : PortalPermission::NoDialog;
  }

 private:
  // The answer kept by the permission store, when there is one.
  std::optional<PortalPermission> stored_permission() {
    Bus bus;
    // The reply maps app ids to lists of texts. No error is collected, since a failed lookup
    // merely leads to the question; the wait for it is capped at 5 seconds.
    glib::Variant reply(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.impl.portal.PermissionStore", "/org/freedesktop/impl/portal/PermissionStore",
        "org.freedesktop.impl.portal.PermissionStore", "Lookup", g_variant_new("(ss)", "screenshot", "screenshot"),
        G_VARIANT_TYPE("(a{sas}v)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    if (!reply) return std::nullopt;  // no store or no entry: the question decides
    std::optional<PortalPermission> out;
    glib::Variant permissions(g_variant_get_child_value(reply.get(), 0));
    glib::Owned<const gchar*, g_free> values;  // the array only: the texts stay in the variant
    const bool found = g_variant_lookup(permissions.get(), options_.app_id.c_str(), "^a&s",
                                        static_cast<const gchar***>(glib::out(values)));
    // An empty list has a null first element. That, an app without an entry, or a first text other
    // than "yes" or "no" leaves the result empty.
    if (found && values) {
      const gchar* first = values.get()[0];
      if (first && g_str_equal(first, "yes")) out = PortalPermission::Granted;
      if (first && g_str_equal(first, "no")) out = PortalPermission::Declined;
    }
    return out;
  }

  // One Screenshot request, answered through its Request object's Response signal.
  Answer request() {
    // Locals are destroyed in reverse order, which this function relies on: the subscription goes
    // before `wait`, then the context, and the bus last.
    Bus bus;
    ThreadContext context;
    std::string sender =
        g_dbus_connection_get_unique_name(bus.get()) ? g_dbus_connection_get_unique_name(bus.get()) : "";
    // The portal builds the request path from the caller's bus name in this form: ":1.42" becomes
    // "1_42", giving ".../request/1_42/kelpa48213_0". Predicting it is what allows subscribing
    // before the call.
    if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
    for (char& c : sender) {
      if (c == '.') c = '_';
    }
    const std::string token = random_token();
    std::string handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;

    // Subscribed before the call, so an answer that comes at once is not missed.
    Wait wait;
    Subscription subscription(bus.get());
    subscription.reset(g_dbus_connection_signal_subscribe(bus.get(), kPortalName, kRequestInterface, "Response",
                                                          handle.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                          on_response, &wait, nullptr));
    // The g_variant_new call below consumes the builder, so it needs no clearing.
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&options, "{sv}", "interactive", g_variant_new_boolean(FALSE));
    glib::Error error;
    // The reply carries only the request's path; the picture comes with the signal. The 10 seconds
    // therefore limit acceptance of the request, and the user's time is counted separately below.
    glib::Variant reply(g_dbus_connection_call_sync(bus.get(), kPortalName, kPortalPath,
                                                    "org.freedesktop.portal.Screenshot", "Screenshot",
                                                    g_variant_new("(sa{sv})", "", &options), G_VARIANT_TYPE("(o)"),
                                                    G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, glib::out(error)));
    if (!reply) {
      throw PortalUnavailable("the screenshot portal did not take the request: " + glib::message(error));
    }
    const gchar* returned = nullptr;
    g_variant_get(reply.get(), "(&o)", &returned);
    if (returned && handle != returned) {
      // An older portal chose its own request path.
      handle = returned;
      subscription.reset(g_dbus_connection_signal_subscribe(bus.get(), kPortalName, kRequestInterface, "Response",
                                                            handle.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                            on_response, &wait, nullptr));
    }
    // `returned` points into the reply and must not be used from here on; `handle` holds its own
    // copy.
    reply.reset();

    const auto ms = options_.answer_timeout.count();
    {
      // A zero or negative timeout becomes 1 ms, so the loop still ends; the default of two
      // minutes gives 120000.
      glib::Source timer(g_timeout_source_new(static_cast<guint>(ms > 0 ? ms : 1)));
      g_source_set_callback(timer.get(), on_timeout, &wait, nullptr);
      // The timer has to sit in the private context, the only one this loop runs; g_timeout_add
      // would put it in the global default one.
      g_source_attach(timer.get(), context.get());
      while (!wait.answered && !wait.timed_out) g_main_context_iteration(context.get(), TRUE);
    }
    subscription.reset();

    // An answer counts even if the timer fired as well. Without one, Close withdraws the request;
    // that call is only queued, so the flush sends it before the throw.
    if (!wait.answered) {
      g_dbus_connection_call(bus.get(), kPortalName, handle.c_str(), kRequestInterface, "Close", nullptr, nullptr,
                             G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
      g_dbus_connection_flush_sync(bus.get(), nullptr, nullptr);
      throw CaptureFailure("the screenshot portal did not answer in time");
    }
    return wait.answer;
  }

  static std::optional<std::string> local_path(const std::string& uri) {
    glib::Text path(g_filename_from_uri(uri.c_str(), nullptr, nullptr));
    if (!path) return std::nullopt;
    return std::string(path.get());
  }

  // Read and decode errors are rethrown as PortalRefused, so callers need not know the codec's
  // types. Removal comes last, after the pixels are in memory.
  static RgbaImage take_picture(const std::string& uri) {
    if (uri.empty()) throw PortalRefused("capture_local_failure: the portal answered without a picture");
    auto path = local_path(uri);
    if (!path) throw PortalRefused("capture_local_failure: the portal's picture is not a local file");
    std::string bytes;
    try {
      bytes = read_file(*path);
    } catch (const std::system_error& e) {
      throw PortalRefused("capture_local_failure: cannot read the portal's picture: " + e.code().message());
    }
    RgbaImage image;
    try {
      image = decode_png_rgba(bytes);
    } catch (const PngError& e) {
      throw PortalRefused(std::string("capture_local_failure: cannot decode the portal's picture: ") + e.what());
    }
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;  // a screen is opaque
    // The compositor wrote the file only for this capture; the frame written from it is the copy
    // that counts.
    ::unlink(path->c_str());
    return image;
  }

  // Best effort: an empty or non-local uri is skipped and the result of unlink is ignored.
  static void remove_picture(const std::string& uri) {
    if (auto path = local_path(uri)) ::unlink(path->c_str());
  }

  PortalOptions options_;
};

}  // namespace

// Touches no bus yet; a missing session bus shows up as PortalUnavailable on the first request.
std::shared_ptr<ScreenshotPortal> make_desktop_portal(PortalOptions options) {
  return std::make_shared<DesktopPortal>(std::move(options));
}

}  // namespace kelpa
