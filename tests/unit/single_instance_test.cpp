// One instance per user: the lock decides, a later launch hands over its arguments and folder, and
// the listener refuses what is not a hand-over of this user.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "app_harness.h"
#include "framework/services/single_instance_service.h"
#include "temp_home.h"

namespace kelpa::fwtest {
namespace {

// Names the lock and socket files in the runtime folder, with .lock and .sock added.
constexpr const char* kKey = "com.kelpa.test";

struct HandOver {
  std::vector<std::string> args;
  std::string cwd;
};

// Plays both the running instance and the later launches in one process; handed collects what
// reaches the running one.
class SingleInstanceTest : public ::testing::Test {
 protected:
  SingleInstanceTest() {
    stdfs::create_directories(runtime());
    // Only the owner may enter, so the test with another user has to loosen this first.
    stdfs::permissions(runtime(), stdfs::perms::owner_all);
  }

  stdfs::path runtime() const { return home_.root() / "runtime"; }
  stdfs::path socket_path() const { return runtime() / (std::string(kKey) + ".sock"); }

  // An empty dir means the fixture's runtime folder. The callback keeps a pointer to the fixture,
  // so no service made here may outlive it.
  std::unique_ptr<SingleInstanceService> make(stdfs::path dir = {}) {
    return make_single_instance_service(
        {kKey,
         [this](Application&, const std::vector<std::string>& args, const std::string& cwd) {
           handed.push_back({args, cwd});
         },
         dir.empty() ? runtime() : dir});
  }

  // The running instance: claimed, then started inside an application.
  std::unique_ptr<AppHarness> run_first() {
    auto service = make();
    // claim answers nothing when this launch holds the lock and should go on. Otherwise it answers
    // an exit code: 0 after a hand-over, 1 when the running instance could not be reached.
    EXPECT_EQ(service->claim({"kelpa"}), std::nullopt);
    // The lambda moves from a local by reference, so it works only if it is called once, before
    // run_first returns.
    return std::make_unique<AppHarness>(test_manifest(), [&](AppBuilder& b) { b.service(std::move(service)); });
  }

  bool send_raw(const std::string& bytes) { return send_to(socket_path().string(), bytes); }

  // A raw client of the hand-over socket; answers whether the acknowledgement came.
  static bool send_to(const std::string& path, const std::string& bytes) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strcpy(a.sun_path, path.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
      ::close(fd);
      return false;
    }
    (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    char ack = 0;
    // Bounds the wait, so a listener that neither acknowledges nor closes gives a failed check
    // after five seconds, not a hung test.
    timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    // A connection closed without an answer gives 0 and counts as refused. The cast keeps the
    // comparison right where char is signed.
    const bool acked = ::recv(fd, &ack, 1, 0) == 1 && static_cast<unsigned char>(ack) == kHandOverAck;
    ::close(fd);
    return acked;
  }

  // Four marker characters and the body's length, highest byte first: header(4) is KLP1 followed
  // by 00 00 00 04.
  static std::string header(std::uint32_t size) {
    std::string h = "KLP1";
    for (int shift : {24, 16, 8, 0}) h.push_back(static_cast<char>((size >> shift) & 0xff));
    return h;
  }

  testing::TempHome home_;
  std::vector<HandOver> handed;
};

TEST_F(SingleInstanceTest, ALaterLaunchHandsOverItsArgumentsAndFolder) {
  auto first = run_first();
  // The empty argument and the one with a space show that arguments travel as separate items and
  // are not joined and split again.
  const std::vector<std::string> args = {"/usr/bin/kelpa", "--quick-note", "", "two words", "--capture-screen"};
  EXPECT_EQ(make()->claim(args), 0);
  // An answer of 0 does not mean that the callback has run, so the platform's tasks are pumped
  // until it has.
  ASSERT_TRUE(first->platform().pump_until([&] { return !handed.empty(); }));
  EXPECT_EQ(handed[0].args, args);
  EXPECT_EQ(handed[0].cwd, stdfs::current_path().string());
  EXPECT_EQ((stdfs::status(socket_path()).permissions() & stdfs::perms::all),
            stdfs::perms::owner_read | stdfs::perms::owner_write);

  EXPECT_EQ(make()->claim({"kelpa"}), 0);  // and again
  ASSERT_TRUE(first->platform().pump_until([&] { return handed.size() == 2; }));
}

TEST_F(SingleInstanceTest, TheLockDecidesEvenWhenNobodyAnswers) {
  // Someone holds the lock but does not listen: this launch does not run, and says so.
  const int fd = ::open((runtime() / (std::string(kKey) + ".lock")).c_str(), O_RDWR | O_CREAT, 0600);
  // A flock belongs to the opened file, not to the process, so this descriptor shuts out another
  // one opened by the same test.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(make()->claim({"kelpa", "--quick-note"}), 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "[single-instance] could not hand this launch over to the running instance: it does not answer on " +
                     socket_path().string() + "\n");
  ::close(fd);
}

TEST_F(SingleInstanceTest, AnInstanceThatDiedLeavesNothingInTheWay) {
  { auto first = run_first(); }  // its lock is gone with it; a socket file left behind is replaced
  // A plain file now has the socket's name, and bind fails on a name that exists, so the next
  // instance has to remove it first.
  std::ofstream(socket_path()) << "stale";
  auto second = run_first();
  EXPECT_EQ(make()->claim({"kelpa"}), 0);
  EXPECT_TRUE(second->platform().pump_until([&] { return handed.size() == 1; }));
}

TEST_F(SingleInstanceTest, TheSocketGoesWithTheInstance) {
  auto first = run_first();
  EXPECT_TRUE(stdfs::exists(socket_path()));
  first.reset();
  EXPECT_FALSE(stdfs::exists(socket_path()));
}

TEST_F(SingleInstanceTest, MalformedAndOversizedMessagesAreRefused) {
  auto first = run_first();
  ::testing::internal::CaptureStderr();
  // Eight bytes, as long as a real header, so it is the marker that is wrong and not the length.
  EXPECT_FALSE(send_raw("NOTAHAND"));
  // No body follows, so the refusal rests on the announced length alone, one byte over the limit.
  EXPECT_FALSE(send_raw(header(kMaxHandOverBytes + 1)));
  // The body is only the folder, with no arguments after it; this is accepted on the same listener
  // after two refusals.
  EXPECT_TRUE(send_raw(header(4) + "/tmp"));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[single-instance] refused a hand-over of " + std::to_string(kMaxHandOverBytes + 1) + " bytes"),
            std::string::npos)
      << err;
  // Exactly one hand-over arrives, so neither refused message reached the callback.
  ASSERT_TRUE(first->platform().pump_until([&] { return handed.size() == 1; }));
  EXPECT_EQ(handed[0].cwd, "/tmp");
  EXPECT_EQ(handed[0].args, (std::vector<std::string>{}));
}

TEST_F(SingleInstanceTest, PeersOfAnotherUserAreRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  stdfs::permissions(home_.root(), stdfs::perms::all);
  // The execute bit on a folder allows passing through it. With this and the socket's own mode
  // opened below, the other user can connect, and the refusal has to come from the listener.
  stdfs::permissions(runtime(), stdfs::perms::owner_all | stdfs::perms::others_exec | stdfs::perms::group_exec);
  auto first = run_first();
  stdfs::permissions(socket_path(), stdfs::perms::all);
  ::testing::internal::CaptureStderr();
  const std::string message = header(4) + "/tmp";
  const std::string path = socket_path().string();
  const pid_t child = ::fork();
  if (child == 0) {
    // Code 2 keeps a failed change of user apart from a refused hand-over, which is 1. _exit skips
    // destructors, so the child does not tear down its copy of the running instance.
    if (::setuid(65534) != 0) ::_exit(2);
    ::_exit(send_to(path, message) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(err.find("[single-instance] refused a hand-over from user 65534"), std::string::npos) << err;
  // Runs whatever was posted, so a hand-over let through by mistake would show in the check that
  // follows.
  first->platform().run_pending();
  EXPECT_TRUE(handed.empty());
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderAPrivateOneIsMade) {
  // A folder that does not exist is treated like none, and TMPDIR then decides where the private
  // one goes.
  home_.env().set("XDG_RUNTIME_DIR", "/nonexistent/runtime");
  home_.env().set("TMPDIR", home_.root().string());
  auto service = make_single_instance_service({kKey, {}, {}});
  EXPECT_EQ(service->claim({"kelpa"}), std::nullopt);
  // The user's number is part of the name, so users who share a temporary folder get separate
  // locks.
  const stdfs::path dir = home_.root() / (std::string(kKey) + "-" + std::to_string(::geteuid()));
  EXPECT_TRUE(stdfs::exists(dir / (std::string(kKey) + ".lock")));
  EXPECT_EQ(stdfs::status(dir).permissions() & stdfs::perms::all, stdfs::perms::owner_all);
}

}  // namespace
}  // namespace kelpa::fwtest
