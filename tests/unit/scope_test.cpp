// The file scopes: which names they allow, and opening a file so that what the system opens lies
// inside them whatever the links on the way say.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "framework/core/scope.h"
#include "temp_home.h"

namespace kelpa::fw {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so compare with text that is not empty.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a scope folder and a sibling outside it, both under one private root, so that
// links and ".." can lead from one to the other.
class ScopeOpen : public ::testing::Test {
 protected:
  ScopeOpen() {
    fs::create_directories(inside());
    fs::create_directories(outside());
    std::ofstream(inside() / "notes.txt") << "inside";
    std::ofstream(outside() / "secret.txt") << "secret";
    // Only the first folder is a scope; the sibling is never granted.
    scope_ = FileScope({inside()});
  }
  fs::path inside() const { return home_.root() / "scope"; }
  fs::path outside() const { return home_.root() / "elsewhere"; }

  // What an append through the scope does: the bytes written, or the failure.
  std::string append(const fs::path& path, const std::string& bytes) {
    // O_CREAT matters here: with it, following a dangling link would create the link's target, so
    // a wrong open leaves a file behind that the tests can look for.
    const FileScope::Opened opened = scope_.open(path, O_WRONLY | O_APPEND | O_CREAT, 0666);
    // Asked before the descriptor, because a refused open also has fd -1 and would otherwise be
    // reported as a system error.
    if (opened.outside) return "outside";
    if (opened.fd < 0) return "error " + std::to_string(opened.error);
    // write answers -1 on failure, so the length is cast to the signed type before the two are
    // compared.
    const bool written = ::write(opened.fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(opened.fd);
    return written ? "written" : "short write";
  }

  kelpa::testing::TempHome home_;
  FileScope scope_;
};

TEST_F(ScopeOpen, OpensOnlyWhatLiesInsideAScope) {
  fs::create_symlink(outside() / "planted.txt", inside() / "dangling-out");
  fs::create_symlink(inside() / "later.txt", inside() / "dangling-in");
  // A relative target is resolved from the folder that holds the link, not from the working
  // directory of the test.
  fs::create_symlink("notes.txt", inside() / "relative-link");
  fs::create_symlink(inside() / "relative-link", inside() / "link-to-link");
  fs::create_symlink(outside() / "secret.txt", inside() / "link-out");
  fs::create_symlink("../elsewhere/chained.txt", inside() / "relative-out");
  fs::create_directory_symlink(outside(), inside() / "folder-out");
  fs::create_symlink(inside() / "loop-b", inside() / "loop-a");
  fs::create_symlink(inside() / "loop-a", inside() / "loop-b");
  // Shares the leading characters "scope" with the granted folder, so a check that compared paths
  // as plain text would let it in.
  fs::create_directories(home_.root() / "scope-old");
  // The result is one of the texts that append returns, so refusals, system errors and writes
  // share one column.
  struct Case {
    const char* what;
    fs::path path;
    std::string result;
  } cases[] = {
      {"a file in the scope", inside() / "notes.txt", "written"},
      {"a new file in the scope", inside() / "new.txt", "written"},
      {"a relative link to a file in the scope", inside() / "relative-link", "written"},
      {"a link to a link in the scope", inside() / "link-to-link", "written"},
      {"a dangling link into the scope", inside() / "dangling-in", "written"},
      {"a dangling link out of the scope", inside() / "dangling-out", "outside"},
      {"a relative dangling link out of the scope", inside() / "relative-out", "outside"},
      {"a link to a file outside", inside() / "link-out", "outside"},
      {"a file below a folder link that leads out", inside() / "folder-out" / "new.txt", "outside"},
      {"a file outside", outside() / "secret.txt", "outside"},
      {"a climb out with ..", inside() / ".." / "elsewhere" / "secret.txt", "outside"},
      {"a sibling that shares the prefix", home_.root() / "scope-old" / "x.txt", "outside"},
      {"a link loop", inside() / "loop-a", "error " + std::to_string(ELOOP)},
      {"a relative path", "scope/notes.txt", "error " + std::to_string(EINVAL)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(append(c.path, "+"), c.result);
  }
  // Three cases end at this file, by its own name, through the relative link and through the link
  // to that link, and each appended one "+".
  EXPECT_EQ(slurp(inside() / "notes.txt"), "inside+++");
  // The dangling link into the scope was followed and its target created, so being dangling is no
  // ground for refusal.
  EXPECT_EQ(slurp(inside() / "later.txt"), "+");
  EXPECT_EQ(slurp(outside() / "secret.txt"), "secret");
  EXPECT_FALSE(fs::exists(outside() / "planted.txt")) << "nothing is created outside the scopes";
  EXPECT_FALSE(fs::exists(outside() / "chained.txt"));
  // The name that the case through the folder link would have created.
  EXPECT_FALSE(fs::exists(outside() / "new.txt"));
  EXPECT_FALSE(fs::exists(home_.root() / "scope-old" / "x.txt"));
}

TEST_F(ScopeOpen, ANameAllowedIsNotEnoughForADanglingLink) {
  // The name lies inside the scope and its target does not exist, so the check by name passes;
  // opening it follows the link out, which the scope's own open refuses.
  fs::create_symlink(outside() / "planted.txt", inside() / "log.txt");
  // Shows that allows alone must not be used to decide whether a path may be opened for writing.
  EXPECT_TRUE(scope_.allows(inside() / "log.txt"));
  const FileScope::Opened opened = scope_.open(inside() / "log.txt", O_WRONLY | O_APPEND | O_CREAT, 0666);
  EXPECT_TRUE(opened.outside);
  // No descriptor comes with a refusal, so there is nothing to close.
  EXPECT_EQ(opened.fd, -1);
  EXPECT_FALSE(fs::exists(outside() / "planted.txt"));
}

}  // namespace
}  // namespace kelpa::fw
