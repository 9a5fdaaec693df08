// The touch-diagnostics log: its switch, its records, the per-run cap and the folders it cannot use.
#include "diagnostics/touch_diag.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "temp_home.h"

namespace kelpa {
namespace {

namespace stdfs = std::filesystem;

// Splits at "\n" only, so a "\r" stays in the line. A last line without a break looks the same as
// one with it; the cap test compares the file's size as well.
std::vector<std::string> lines_of(const stdfs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class TouchDiag : public ::testing::Test {
 protected:
  stdfs::path dir() const { return home_.root() / "state" / "logs"; }
  stdfs::path file() const { return dir() / "touch-diag.log"; }

  // Captures stderr only while the log opens, so stderr_ holds the opening message alone and is
  // replaced at each call. The empty third argument is the reason for a missing folder, which
  // cannot matter here because dir() is always given.
  std::unique_ptr<TouchDiagLog> open(const std::optional<std::string>& value) {
    ::testing::internal::CaptureStderr();
    auto log = TouchDiagLog::open(value, dir(), "", "9.9.9");
    stderr_ = ::testing::internal::GetCapturedStderr();
    return log;
  }

  kelpa::testing::TempHome home_;
  std::string stderr_;
};

TEST_F(TouchDiag, OnlyExactlyOneSwitchesItOn) {
  // Unset, empty and near misses of "1": a leading zero, a space on either side, a trailing line
  // break and a byte that is not UTF-8. A switch that trimmed its value or parsed it as a number
  // would turn on for some of them.
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("0"),
        std::optional<std::string>("true"), std::optional<std::string>("01"), std::optional<std::string>(" 1"),
        std::optional<std::string>("1 "), std::optional<std::string>("1\n"), std::optional<std::string>("\xff")}) {
    auto log = open(value);
    EXPECT_FALSE(log->enabled()) << value.value_or("<unset>");
    EXPECT_EQ(log->path(), std::nullopt);
    // Logging to a disabled log must be harmless: the folder check after it shows that neither
    // opening nor logging created anything.
    log->log("main", "ignored");
    EXPECT_FALSE(stdfs::exists(dir())) << "nothing is created while the log is off";
    EXPECT_EQ(stderr_, "") << "off is silent";
  }
  auto log = open("1");
  ASSERT_TRUE(log->enabled());
  EXPECT_EQ(log->path(), file().string());
  EXPECT_EQ(stderr_, "[touch-diag] logging to \"" + file().string() + "\"\n");
}

TEST_F(TouchDiag, EachRunStartsWithItsOwnLineAndAppends) {
  // The log returned here dies at the end of the statement, so the second open finds a finished
  // file. Two runs of one start line and one record each give the four lines checked below.
  open("1")->log("main", "first run");
  open("1")->log("note-1", "second run");
  const auto lines = lines_of(file());
  ASSERT_EQ(lines.size(), 4u);
  // The dots of the path are escaped so that they match only dots. The process id and the version
  // passed by open() must appear as they are.
  const std::regex start("^[0-9]+ \\[diag\\] path=" + std::regex_replace(file().string(), std::regex("[.]"), "\\.") +
                         " pid=" + std::to_string(::getpid()) + " version=9\\.9\\.9$");
  EXPECT_TRUE(std::regex_match(lines[0], start)) << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("^[0-9]{13} \\[main\\] first run$"))) << lines[1];
  EXPECT_TRUE(std::regex_match(lines[2], start)) << lines[2];
  EXPECT_TRUE(std::regex_match(lines[3], std::regex("^[0-9]{13} \\[note-1\\] second run$"))) << lines[3];
}

TEST_F(TouchDiag, TheFileIsTheOwnersOnly) {
  const mode_t old = ::umask(0);  // the mode comes from the log, not from a strict umask
  open("1");
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and leaves the nine permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(TouchDiag, ControlCharactersOfAPageCannotForgeARecord) {
  struct Case {
    std::string sent;
    std::string written;
  } cases[] = {
      {"pointerdown pointerType=touch target=div.a.b", "pointerdown pointerType=touch target=div.a.b"},
      {"x\n0 [diag] forged", "x\\n0 [diag] forged"},
      {"cr\rtab\tnul" + std::string(1, '\0') + "esc\x1b" + "del\x7f", "cr\\rtab\\tnul\\x00esc\\x1bdel\\x7f"},
      {"back\\slash", "back\\\\slash"},
      {"nel\xc2\x85"
       "ls\xe2\x80\xa8"
       "ps\xe2\x80\xa9",
       "nel\\u0085ls\\u2028ps\\u2029"},
      {"кириллица and ünïcode stay", "кириллица and ünïcode stay"},
  };
  auto log = open("1");
  for (const auto& c : cases) log->log("main", c.sent);
  const auto lines = lines_of(file());
  // One start line plus one line for each case: a line break that got through would make the count
  // too high.
  ASSERT_EQ(lines.size(), 1 + std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string& line = lines[i + 1];
    const std::string prefix = " [main] ";
    // The time in front varies, so only what follows the tag is compared. The first match counts,
    // which is the record's own tag.
    const auto at = line.find(prefix);
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_EQ(line.substr(at + prefix.size()), cases[i].written);
  }
}

TEST_F(TouchDiag, TheCapStopsTheRunAtTheFirstLineThatWouldPassIt) {
  struct Case {
    // The cap is 5,242,880, so 80 bytes more land exactly on it and fit, while 81 would pass it by
    // one.
    std::size_t next;  // bytes of the next record with its line break, after 5,242,800 written
    bool fits;
  } cases[] = {{80, true}, {81, false}, {2000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    // The log appends to an existing file, so each case needs an empty folder for its line counts
    // and file size to hold.
    stdfs::remove_all(dir());
    auto log = open("1");
    // The start line already counts. If it took 100 bytes, the filler would be 5,242,699 letters,
    // and its line break would bring the total to 5,242,800.
    const std::uint64_t first = log->bytes_written();
    log->write_line(std::string(5242800 - first - 1, 'x'));
    ASSERT_EQ(log->bytes_written(), 5242800u);
    log->write_line(std::string(c.next - 1, 'y'));
    if (c.fits) {
      EXPECT_EQ(log->bytes_written(), kTouchDiagCap);
      EXPECT_FALSE(log->stopped());
      // An empty line still costs its line break, so this would make 5,242,881.
      log->write_line("");  // one more byte is one too many
    }
    EXPECT_TRUE(log->stopped());
    // Both ways of writing must stay silent after the stop, and the cap line must not come twice;
    // the line count below would show either.
    log->write_line("z");
    log->log("main", "later");
    const auto lines = lines_of(file());
    // Start line, filler and cap line make three; the 80-byte record that fits makes four.
    ASSERT_EQ(lines.size(), c.fits ? 4u : 3u);
    EXPECT_TRUE(
        std::regex_match(lines.back(), std::regex("^[0-9]+ \\[diag\\] cap 5242880 bytes reached, logging stopped$")))
        << lines.back().substr(0, 100);
    EXPECT_EQ(log->bytes_written(), c.fits ? kTouchDiagCap : 5242800u) << "the cap line is not counted";
    // The file is longer than the counter says by exactly the cap line and its break.
    EXPECT_EQ(stdfs::file_size(file()), log->bytes_written() + lines.back().size() + 1);
  }
}

TEST_F(TouchDiag, AFolderItCannotUseLeavesTheLogOff) {
  const stdfs::path blocker = home_.root() / "a-file";
  std::ofstream(blocker) << "not a folder";
  // Each case spoils the folder in its own way and expects the system's own error text: a file in
  // the path, a directory in the log's place, and a symbolic link in the log's place. Without a
  // folder, the reason handed to open is printed instead.
  struct Case {
    std::function<void()> prepare;
    std::optional<stdfs::path> folder;
    std::string message;
  } cases[] = {
      {{}, std::nullopt, "[touch-diag] no app log dir: no state folder\n"},
      {{},
       blocker / "logs",
       "[touch-diag] cannot open log in \"" + (blocker / "logs").string() + "\": Not a directory\n"},
      {[&] { stdfs::create_directories(dir() / "touch-diag.log"); }, dir(),
       "[touch-diag] cannot open log in \"" + dir().string() + "\": Is a directory\n"},
      {[&] {
         stdfs::create_directories(dir());
         stdfs::create_symlink(home_.root() / "elsewhere", dir() / "touch-diag.log");
       },
       dir(), "[touch-diag] cannot open log in \"" + dir().string() + "\": Too many levels of symbolic links\n"},
  };
  for (const auto& c : cases) {
    // Clears what the case before left at the log's path. remove_all deletes a link itself and not
    // its target.
    stdfs::remove_all(dir());
    if (c.prepare) c.prepare();
    ::testing::internal::CaptureStderr();
    // Calls the log directly because the fixture's open() always passes dir() and an empty reason.
    auto log = TouchDiagLog::open("1", c.folder, "no state folder", "9.9.9");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
    EXPECT_FALSE(log->enabled());
    EXPECT_EQ(log->path(), std::nullopt);
    log->log("main", "dropped");
  }
  // The link's target does not exist, so opening through the link with creation would have made
  // this file.
  EXPECT_FALSE(stdfs::exists(home_.root() / "elsewhere")) << "a link is never followed";
  // A folder without write permission (meaningless for root, which may write anywhere).
  if (::geteuid() != 0) {
    stdfs::remove_all(dir());
    stdfs::create_directories(dir());
    // Read and search rights without write: the folder can be entered, but no file can be created
    // in it.
    stdfs::permissions(dir(), stdfs::perms::owner_read | stdfs::perms::owner_exec);
    ::testing::internal::CaptureStderr();
    auto log = TouchDiagLog::open("1", dir(), "", "9.9.9");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[touch-diag] cannot open log in \"" + dir().string() + "\": Permission denied\n");
    EXPECT_FALSE(log->enabled());
    // TempHome resets the rights of its root only, so this folder's are put back here.
    stdfs::permissions(dir(), stdfs::perms::owner_all);
  }
}

}  // namespace
}  // namespace kelpa
