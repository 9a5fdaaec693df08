#pragma once
// Owners for what GLib hands out: object references, allocated texts and lists, errors, variants,
// byte buffers, sources and main contexts. Whatever the GTK backend and the program's desktop
// backends take from GLib, GObject, GIO, GTK or WebKit is held by one of these from the moment it
// is taken, so it is released exactly once, also when an exception leaves the scope. Header only;
// needs nothing but GLib and GObject.
#include <glib-object.h>

#include <memory>
#include <string>

namespace kelpa::fw::glib {

// Calls `Release` on the pointer (std::unique_ptr never calls it with null).
template <auto Release>
struct Releaser {
  template <class T>
  void operator()(T* pointer) const noexcept {
    Release(pointer);
  }
};

// A pointer released with `Release`: Owned<GBytes, g_bytes_unref>,
// Owned<WebKitUserScript, webkit_user_script_unref>, ...
template <class T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

struct ObjectUnref {
  void operator()(gpointer object) const noexcept { g_object_unref(object); }
};

// One reference to a GObject of any type (GdkPixbuf, GFile, WebKitWebContext, ...).
template <class T>
using Object = std::unique_ptr<T, ObjectUnref>;

using Text = Owned<gchar, g_free>;       // a string GLib allocated
using Strv = Owned<gchar*, g_strfreev>;  // a NULL-ended string array
using Error = Owned<GError, g_error_free>;
using Variant = Owned<GVariant, g_variant_unref>;
using Bytes = Owned<GBytes, g_bytes_unref>;
using Uri = Owned<GUri, g_uri_unref>;
using MainContext = Owned<GMainContext, g_main_context_unref>;

// A source attached to a main context: destroyed (detached) and unreferenced together.
struct SourceRelease {
  void operator()(GSource* source) const noexcept {
    g_source_destroy(source);
    g_source_unref(source);
  }
};
using Source = std::unique_ptr<GSource, SourceRelease>;

// A list of strings GLib allocated, with the strings.
struct StringListRelease {
  void operator()(GSList* list) const noexcept { g_slist_free_full(list, g_free); }
};
using StringList = std::unique_ptr<GSList, StringListRelease>;

// Takes one more reference to `object` (which may be null) and owns it.
template <class T>
Object<T> ref(T* object) {
  return Object<T>(object ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

// Owns `object`, first turning a floating reference into a real one (widgets before they have
// a parent).
template <class T>
Object<T> ref_sink(T* object) {
  return Object<T>(object ? static_cast<T*>(g_object_ref_sink(object)) : nullptr);
}

// An out-parameter for the C functions that hand back a new pointer through `T**` (GError**,
// gchar**): the owner takes what the call wrote when the full expression of the call ends, so
// read it in the next statement, not later in the same expression.
//   glib::Error error;
//   if (!g_file_set_contents(path, data, size, glib::out(error))) ... glib::message(error) ...
template <class Owner>
class OutParam {
 public:
  explicit OutParam(Owner& owner) : owner_(owner) {}
  ~OutParam() { owner_.reset(raw_); }
  OutParam(const OutParam&) = delete;
  OutParam& operator=(const OutParam&) = delete;

  // Implicit: the object stands where the call expects its `T**`.
  operator typename Owner::pointer *() { return &raw_; }

 private:
  Owner& owner_;
  typename Owner::pointer raw_ = nullptr;
};

template <class Owner>
OutParam<Owner> out(Owner& owner) {
  return OutParam<Owner>(owner);
}

// The error's message, or `fallback` when there is no error or no message.
inline std::string message(const Error& error, const char* fallback = "unknown error") {
  return error && error->message ? error->message : fallback;
}

// Text made valid UTF-8: every invalid byte sequence becomes U+FFFD.
inline std::string valid_utf8(const std::string& text) {
  Text valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  return valid ? std::string(valid.get()) : std::string();
}

}  // namespace kelpa::fw::glib
