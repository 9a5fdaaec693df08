/*
 * Checks what the program learns about its desktop from environment variables, and the command
 * line it gives others to start it again. Most tests set variables through a ScopedEnv, where
 * std::nullopt stands for a variable that is not set, and then call one function. A value that is
 * not valid UTF-8 is treated as if it were not set. The launch flags that go into the command are
 * also checked from the receiving side, with has_flag.
 */
#include "desktop/desktop_env.h"

#include <gtest/gtest.h>

#include "app/launch_flags.h"
#include "temp_home.h"

namespace kelpa {
namespace {

using Env = std::optional<std::string>;

TEST(SessionType, FollowsTheEnvironment) {
  struct Case {
    Env session, wayland;
    const char* expected;
  } cases[] = {
      {"x11", "wayland-0", "x11"},   // the session type wins
      {"", "wayland-0", "wayland"},  // empty counts as not set
      {std::nullopt, "wayland-1", "wayland"},
      {std::nullopt, std::nullopt, ""},
      {std::nullopt, "", ""},
      {"tty", std::nullopt, "tty"},
      {" X11 ", std::nullopt, " X11 "},  // unchanged: no trimming, no case change
      {"\xff", std::nullopt, ""},        // not text: not set
  };
  for (const auto& c : cases) {
    // Built anew for each case, so every row sets both variables itself and does not lean on the
    // row before.
    testing::ScopedEnv env;
    env.set("XDG_SESSION_TYPE", c.session);
    env.set("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(get_session_type(), c.expected);
  }
}

TEST(DesktopEnvironment, EmptyWhenUnsetOrNotText) {
  testing::ScopedEnv env;
  env.set("XDG_CURRENT_DESKTOP", std::nullopt);
  EXPECT_EQ(get_desktop_environment(), "");
  env.set("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
  EXPECT_EQ(get_desktop_environment(), "ubuntu:GNOME");
  // 0xC3 opens a two-byte UTF-8 sequence that never gets its second byte, so the whole value is
  // dropped, not just the bad end.
  env.set("XDG_CURRENT_DESKTOP", "bad\xc3");
  EXPECT_EQ(get_desktop_environment(), "");
}

TEST(Flatpak, SetAndNotEmpty) {
  testing::ScopedEnv env;
  env.set("FLATPAK_ID", std::nullopt);
  EXPECT_FALSE(is_flatpak());
  env.set("FLATPAK_ID", "");
  EXPECT_FALSE(is_flatpak());
  env.set("FLATPAK_ID", "com.kelpa.desktop");
  EXPECT_TRUE(is_flatpak());
  env.set("FLATPAK_ID", "\xfe");
  EXPECT_FALSE(is_flatpak());
}

TEST(LaunchCommand, QuotesWhatAShellWouldSplit) {
  // A Flatpak id decides the command and the executable path is then ignored; without one the path
  // is used, or plain "kelpa" when that is unknown too. A quote inside a path closes the quoted
  // part, adds an escaped quote and opens a new part: it's becomes 'it'\''s'.
  struct Case {
    Env flatpak;
    std::optional<std::string> exe;
    std::string_view flag;
    const char* expected;
  } cases[] = {
      {"com.kelpa.desktop", "/usr/bin/kelpa", kQuickNoteFlag, "flatpak run com.kelpa.desktop --quick-note"},
      {"", "/usr/bin/kelpa", kQuickNoteFlag, "/usr/bin/kelpa --quick-note"},
      {std::nullopt, "/usr/bin/kelpa", kCaptureScreenFlag, "/usr/bin/kelpa --capture-screen"},
      {std::nullopt, "/home/u/My Apps/kelpa", kQuickNoteFlag, "'/home/u/My Apps/kelpa' --quick-note"},
      {std::nullopt, "/opt/it's/kelpa", kQuickNoteFlag, "'/opt/it'\\''s/kelpa' --quick-note"},
      {std::nullopt, "/opt/$x;rm/kelpa", kQuickNoteFlag, "'/opt/$x;rm/kelpa' --quick-note"},
      {std::nullopt, std::nullopt, kCaptureScreenFlag, "kelpa --capture-screen"},
  };
  for (const auto& c : cases) {
    testing::ScopedEnv env;
    env.set("FLATPAK_ID", c.flatpak);
    EXPECT_EQ(launch_command(c.flag, c.exe), c.expected);
  }
}

TEST(LaunchCommand, CurrentExecutableIsAbsolute) {
  auto exe = current_executable();
  // Must stop the test on failure, since the next line dereferences the value.
  ASSERT_TRUE(exe);
  EXPECT_EQ(exe->front(), '/');
}

TEST(LaunchFlags, OnlyWholeExactArguments) {
  // Near misses: one letter too many, other case, a value attached, and the flag as the end of a
  // longer word. A search for a prefix or a substring would accept some of them.
  std::vector<std::string> args{"/usr/bin/kelpa", "--quick-notes", "--Capture-Screen", "--capture-screen=1",
                                "x--quick-note"};
  EXPECT_FALSE(has_flag(args, kQuickNoteFlag));
  EXPECT_FALSE(has_flag(args, kCaptureScreenFlag));
  // Added twice on purpose: a repeated flag still counts as present.
  args.push_back("--quick-note");
  args.push_back("--quick-note");
  EXPECT_TRUE(has_flag(args, kQuickNoteFlag));
  EXPECT_FALSE(has_flag(args, kCaptureScreenFlag));
  EXPECT_TRUE(has_flag({"--capture-screen"}, kCaptureScreenFlag));  // the program path counts too
}

}  // namespace
}  // namespace kelpa
