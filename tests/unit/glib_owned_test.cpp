// The owners of GLib values: each reference taken is released exactly once, and an out-parameter
// hands what the call wrote to its owner.
#include "framework/gtk/glib_owned.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

namespace kelpa::fw::glib {
namespace {

// Whether a GObject has been finalized, watched through a weak pointer.
struct Watched {
  GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  gpointer alive = object;
  Watched() { g_object_add_weak_pointer(object, &alive); }
  bool gone() const { return alive == nullptr; }
};

TEST(GlibOwned, ObjectReferencesAreReleasedOnce) {
  Watched w;
  {
    Object<GObject> owner(w.object);  // takes the new reference
    {
      Object<GObject> second = ref(w.object);
      EXPECT_EQ(w.object->ref_count, 2u);
    }
    EXPECT_EQ(w.object->ref_count, 1u);
    EXPECT_FALSE(w.gone());
  }
  EXPECT_TRUE(w.gone());
  EXPECT_EQ(ref<GObject>(nullptr), nullptr);
}

TEST(GlibOwned, FloatingReferencesAreSunk) {
  GVariant* floating = g_variant_new_int32(7);
  ASSERT_TRUE(g_variant_is_floating(floating));
  Variant v(g_variant_ref_sink(floating));
  EXPECT_FALSE(g_variant_is_floating(v.get()));

  GObject* initially_unowned = G_OBJECT(g_object_new(G_TYPE_INITIALLY_UNOWNED, nullptr));
  Object<GObject> sunk = ref_sink(initially_unowned);
  EXPECT_FALSE(g_object_is_floating(sunk.get()));
  EXPECT_EQ(sunk->ref_count, 1u);
}

TEST(GlibOwned, OutParametersHandOverWhatTheCallWrote) {
  Error error;
  Text contents;
  EXPECT_FALSE(g_file_get_contents("/nonexistent/kelpa/file", out(contents), nullptr, out(error)));
  ASSERT_TRUE(error);
  EXPECT_TRUE(g_error_matches(error.get(), G_FILE_ERROR, G_FILE_ERROR_NOENT));
  EXPECT_NE(message(error).find("/nonexistent/kelpa/file"), std::string::npos);

  // A second call through the same owner releases the first error; one that writes nothing
  // leaves the owner empty.
  EXPECT_FALSE(g_file_get_contents("/nonexistent/kelpa/other", out(contents), nullptr, out(error)));
  EXPECT_NE(message(error).find("/nonexistent/kelpa/other"), std::string::npos);
  EXPECT_EQ(contents, nullptr);
  EXPECT_EQ(message(Error()), "unknown error");

  ASSERT_TRUE(g_file_get_contents("/proc/self/cmdline", out(contents), nullptr, out(error)));
  EXPECT_NE(contents, nullptr);
  EXPECT_EQ(error, nullptr);
}

TEST(GlibOwned, ValidUtf8ReplacesInvalidBytes) {
  EXPECT_EQ(valid_utf8("caf\xc3\xa9"), "caf\xc3\xa9");
  EXPECT_EQ(valid_utf8("a\xff"
                       "b"),
            "a\xef\xbf\xbd"
            "b");
}

}  // namespace
}  // namespace kelpa::fw::glib
