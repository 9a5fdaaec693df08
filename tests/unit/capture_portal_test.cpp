// The portal screenshot backend against a fake desktop portal on a private session bus: the
// request/response exchange, the answers it turns into pictures, refusals and local failures, the
// permission store, and a portal that is not there at all.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <thread>

#include "capture/png_codec.h"
#include "capture/portal_screenshot.h"
#include "temp_home.h"

namespace kelpa {
namespace {

namespace fs = std::filesystem;

// Each test starts a private bus, writes a small PNG, and calls the real backend while a scripted
// service answers from its own thread, since those calls block the test thread. The service's
// constructor returns only once its names have been requested, so a request made afterwards cannot
// outrun the registration. Atomics carry back what the service was asked. The service has to go
// before the bus, an order TearDown keeps.
constexpr const char* kXml = R"(<node>
  <interface name="org.freedesktop.portal.Screenshot">
    <method name="Screenshot">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.impl.portal.PermissionStore">
    <method name="Lookup">
      <arg type="s" name="table" direction="in"/>
      <arg type="s" name="id" direction="in"/>
      <arg type="a{sas}" name="permissions" direction="out"/>
      <arg type="v" name="data" direction="out"/>
    </method>
  </interface>
</node>)";

// A desktop portal (and optionally a permission store) served from a thread of its own.
class FakePortalService {
 public:
  // An aggregate filled in field order: {0, uri(), false, {}} is response, uri, store, stored. The
  // stored entries are reachable only when store is true, since otherwise no store object is
  // registered.
  struct Behaviour {
    int response = 0;                           // -1: never answers
    std::string uri;                            // the "uri" result of a successful answer
    bool store = false;                         // serve a permission store
    std::map<std::string, std::string> stored;  // app id -> "yes" / "no"
  };

  // The thread starts in the body, not in the initializer list, so every member declared after
  // thread_ is already built when serve() uses it.
  FakePortalService(const std::string& address, Behaviour behaviour) : behaviour_(std::move(behaviour)) {
    thread_ = std::thread([this, address] { serve(address); });
    std::unique_lock lock(mutex_);
    // The predicate covers a notification sent before this wait begins as well as spurious
    // wake-ups.
    ready_cv_.wait(lock, [this] { return ready_; });
  }
  // serve() uses members through `this` until it has closed its connection, so the thread is
  // joined before they are destroyed.
  ~FakePortalService() {
    g_main_loop_quit(loop_);
    thread_.join();
  }

  int screenshots() const { return screenshots_; }
  int lookups() const { return lookups_; }
  bool last_interactive() const { return interactive_; }

 private:
  // Handles both interfaces, which share one vtable, and tells them apart by method name alone. It
  // runs on the service thread.
  static void on_call(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar* interface,
                      const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<FakePortalService*>(data);
    if (g_str_equal(method, "Lookup")) {
      ++self->lookups_;
      GVariantBuilder b;
      g_variant_builder_init(&b, G_VARIANT_TYPE("a{sas}"));
      for (const auto& [app, value] : self->behaviour_.stored) {
        // "^as" takes a null-terminated array, so each app gets a list of one string:
        // com.other.app becomes {"com.other.app": ["yes"]}. The table and id asked for are not
        // looked at.
        const gchar* values[] = {value.c_str(), nullptr};
        g_variant_builder_add(&b, "{s^as}", app.c_str(), values);
      }
      // g_variant_new consumes the builder. The byte is only filler, because the declared reply
      // also needs a variant.
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(a{sas}v)", &b, g_variant_new_byte(0)));
      return;
    }
    ++self->screenshots_;
    const gchar* parent = nullptr;
    GVariant* options = nullptr;
    // "&s" borrows the string, while "@a{sv}" returns a new reference that must be released. The
    // token read below points into options, so the handle is built before the unref.
    g_variant_get(parameters, "(&s@a{sv})", &parent, &options);
    const gchar* token = "t";
    g_variant_lookup(options, "handle_token", "&s", &token);
    // Starts as TRUE, so a request that omits the option counts as interactive; only an explicit
    // false gives false.
    gboolean interactive = TRUE;
    g_variant_lookup(options, "interactive", "b", &interactive);
    self->interactive_ = interactive;
    // The request path holds the caller's unique name without its colon and with dots turned to
    // underscores: ":1.7" becomes "1_7", giving .../request/1_7/t for token "t".
    std::string name = sender + 1;
    for (char& c : name) {
      if (c == '.') c = '_';
    }
    const std::string handle = "/org/freedesktop/portal/desktop/request/" + name + "/" + token;
    g_variant_unref(options);
    // The Response signal follows this reply at once, so a client that subscribed only after
    // reading the handle could miss it.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
    // The caller has its handle but gets no signal, which leaves only its own timeout to end the
    // wait.
    if (self->behaviour_.response < 0) return;
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    if (self->behaviour_.response == 0) {
      g_variant_builder_add(&results, "{sv}", "uri", g_variant_new_string(self->behaviour_.uri.c_str()));
    }
    g_dbus_connection_emit_signal(connection, sender, handle.c_str(), "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(ua{sv})", static_cast<guint32>(self->behaviour_.response), &results),
                                  nullptr);
    (void)interface;
  }

  // The context is made the thread default before anything is registered, because GDBus dispatches
  // an object's method calls to the context that was the default at registration.
  void serve(const std::string& address) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    loop_ = g_main_loop_new(context, FALSE);
    // The message bus flag makes the connection say Hello and receive a unique name, without which
    // it could not request well-known names.
    GDBusConnection* c = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kXml, nullptr);
    static const GDBusInterfaceVTable vtable = {on_call, nullptr, nullptr, {}};
    // Registered before the name is requested, so whoever sees the name also finds the object.
    g_dbus_connection_register_object(c, "/org/freedesktop/portal/desktop", node->interfaces[0], &vtable, this, nullptr,
                                      nullptr);
    // A synchronous call, so the request for the name is finished before ready_ is set. A failed
    // call returns null, hence the check before the unref.
    auto own = [&](const char* name) {
      GVariant* r = g_dbus_connection_call_sync(c, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", name, 0u),
                                                nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
      if (r) g_variant_unref(r);
    };
    own("org.freedesktop.portal.Desktop");
    if (behaviour_.store) {
      g_dbus_connection_register_object(c, "/org/freedesktop/impl/portal/PermissionStore", node->interfaces[1], &vtable,
                                        this, nullptr, nullptr);
      own("org.freedesktop.impl.portal.PermissionStore");
    }
    {
      std::lock_guard lock(mutex_);
      ready_ = true;
    }
    ready_cv_.notify_all();
    g_main_loop_run(loop_);
    // Closing the connection also gives up its names, so a test can start another service on the
    // same bus.
    g_dbus_connection_close_sync(c, nullptr, nullptr);
    g_object_unref(c);
    g_dbus_node_info_unref(node);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  Behaviour behaviour_;
  std::thread thread_;
  GMainLoop* loop_ = nullptr;
  std::mutex mutex_;
  std::condition_variable ready_cv_;
  bool ready_ = false;
  std::atomic<int> screenshots_{0}, lookups_{0};
  // Starts true, so a test that expects false also proves that a request arrived.
  std::atomic<bool> interactive_{true};
};

// No service runs until a test calls serve(), which is how the absent portal is produced.
class Portal : public ::testing::Test {
 protected:
  void SetUp() override {
    gchar* daemon = g_find_program_in_path("dbus-daemon");
    // The skip returns from SetUp with bus_ still null, which is why TearDown checks it.
    if (!daemon) GTEST_SKIP() << "dbus-daemon is not installed";
    g_free(daemon);
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    // Also points the process's session bus address at this daemon; the backend is never handed an
    // address.
    g_test_dbus_up(bus_);
    picture_ = home_.root() / "portal-shot.png";
    // Six pixels whose alphas are 0, 10, 255, 128, 1 and 2, so a result that kept any but the
    // third would show.
    RgbaImage image{3, 2, {1, 2, 3, 0, 4, 5, 6, 10, 7, 8, 9, 255, 10, 11, 12, 128, 13, 14, 15, 1, 16, 17, 18, 2}};
    std::ofstream(picture_, std::ios::binary) << encode_png_rgba(image, kFramePng);
  }
  void TearDown() override {
    service_.reset();
    if (bus_) {
      g_test_dbus_down(bus_);
      g_object_unref(bus_);
    }
  }

  // The new service is built before the assignment destroys the old one, so a test that loops
  // resets service_ first; otherwise two services would compete for the same names.
  void serve(FakePortalService::Behaviour behaviour) {
    service_ = std::make_unique<FakePortalService>(g_test_dbus_get_bus_address(bus_), std::move(behaviour));
  }
  std::string uri() const { return "file://" + picture_.string(); }

  std::shared_ptr<ScreenshotPortal> portal(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    PortalOptions options;
    options.answer_timeout = timeout;
    options.app_id = "";
    return make_desktop_portal(options);
  }

  // Other exception types escape and fail the test. A call that does not throw gives a marker that
  // matches none of the expected texts.
  static std::string failure(const std::function<void()>& f) {
    try {
      f();
    } catch (const CaptureFailure& e) {
      return e.what();
    }
    return "<no failure>";
  }

  kelpa::testing::TempHome home_;
  GTestDBus* bus_ = nullptr;
  fs::path picture_;
  std::unique_ptr<FakePortalService> service_;
};

TEST_F(Portal, AnAnsweredRequestGivesThePictureOpaqueAndRemovesTheFile) {
  serve({0, uri(), false, {}});
  const RgbaImage image = portal()->screenshot();
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{1,  2,  3,  255, 4,  5,  6,  255, 7,  8,  9,  255,
                                                     10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255}));
  EXPECT_FALSE(fs::exists(picture_));
  EXPECT_FALSE(service_->last_interactive()) << "the capture asks for no dialog of its own";
}

TEST_F(Portal, RefusalsAndLocalFailuresCarryThePagesPrefixes) {
  struct Case {
    int response;
    std::string uri;
    std::string error;
  } cases[] = {
      {1, "", "portal_permission_denied: the screenshot was cancelled"},
      {2, "", "portal_permission_denied: the system refused the screenshot"},
      {0, "", "capture_local_failure: the portal answered without a picture"},
      {0, "https://example.com/x.png", "capture_local_failure: the portal's picture is not a local file"},
      {0, "file:///nowhere/x.png",
       "capture_local_failure: cannot read the portal's picture: No such file or directory"},
  };
  // Only PortalRefused is caught, so a case that throws another type fails by escaping.
  for (const auto& c : cases) {
    serve({c.response, c.uri, false, {}});
    try {
      portal()->screenshot();
      ADD_FAILURE() << "no refusal for " << c.response;
    } catch (const PortalRefused& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
    service_.reset();
  }
  // The decoder's own wording follows the prefix and is not pinned; rfind(prefix, 0) == 0 means
  // "starts with".
  std::ofstream(home_.root() / "text.png") << "not a picture";
  serve({0, "file://" + (home_.root() / "text.png").string(), false, {}});
  EXPECT_EQ(
      failure([&] { portal()->screenshot(); }).rfind("capture_local_failure: cannot decode the portal's picture: ", 0),
      0u);
  EXPECT_TRUE(fs::exists(home_.root() / "text.png")) << "a picture that could not be used is left alone";
}

TEST_F(Portal, NoPortalOnTheBusIsUnavailable) {
  try {
    portal()->screenshot();
    ADD_FAILURE() << "answered without a portal";
  } catch (const PortalUnavailable& e) {
    EXPECT_EQ(std::string(e.what()).rfind("the screenshot portal did not take the request: ", 0), 0u) << e.what();
  }
}

TEST_F(Portal, APortalThatNeverAnswersTimesOut) {
  serve({-1, "", false, {}});
  EXPECT_EQ(failure([&] { portal(std::chrono::milliseconds(200))->screenshot(); }),
            "the screenshot portal did not answer in time");
}

// A count of 0 means the store's answer was enough. An entry for another app does not count, so
// the question is put by taking a screenshot. Response 2 gives NoDialog here, although
// screenshot() reports it as a refusal.
TEST_F(Portal, PermissionFromTheStoreOrFromTheQuestion) {
  struct Case {
    FakePortalService::Behaviour behaviour;
    PortalPermission answer;
    int screenshots;
  } cases[] = {
      {{0, uri(), true, {{"", "yes"}}}, PortalPermission::Granted, 0},
      {{0, uri(), true, {{"", "no"}}}, PortalPermission::Declined, 0},
      {{0, uri(), true, {{"com.other.app", "yes"}}}, PortalPermission::Granted, 1},
      {{0, uri(), false, {}}, PortalPermission::Granted, 1},
      {{1, "", false, {}}, PortalPermission::Declined, 1},
      {{2, "", false, {}}, PortalPermission::NoDialog, 1},
  };
  for (auto& c : cases) {
    // Written again for each case because a granted probe removes it. The content is no PNG, so
    // the grant cannot depend on decoding the picture.
    std::ofstream(picture_, std::ios::binary) << "probe";
    serve(c.behaviour);
    EXPECT_EQ(portal()->request_permission(), c.answer);
    EXPECT_EQ(service_->screenshots(), c.screenshots);
    if (c.screenshots == 1 && c.behaviour.response == 0) {
      EXPECT_FALSE(fs::exists(picture_)) << "the probe is not kept";
    }
    service_.reset();
  }
}

}  // namespace
}  // namespace kelpa
