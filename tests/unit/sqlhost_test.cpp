// The host test executable (tests/sqlhost): JSON lines in and out over the program's database,
// SQL service and transaction bridge, as the pages' data-layer tests use it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "framework/core/json.h"
#include "temp_home.h"

// Starts the host executable as a child process and talks to it over two pipes, one JSON request
// per line in and one JSON answer per line out. SqlHost owns the process and the pipe ends: ask()
// sends a line and waits for its answer, and finish() closes the input and collects the exit
// status. The child gets this process's environment when it is spawned, so a test sets up its
// temporary home before it creates the host.
extern char** environ;

namespace kelpa {
namespace {

using fw::Json;

class SqlHost {
 public:
  explicit SqlHost(std::vector<std::string> args = {}) {
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child must not keep the writing end of its own input, or it would never see that input
    // end and finish() would wait forever.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> all = {KELPA_SQLHOST};
    all.insert(all.end(), args.begin(), args.end());
    // Points into the strings of `all`, which must stay unchanged until the spawn. The null
    // pointer marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, KELPA_SQLHOST, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the child's ends closed here, a child that exits shows up as end of input on from_
    // instead of a full poll timeout.
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  // A test that ends without finish() still leaves no process behind: the child is killed and then
  // reaped.
  ~SqlHost() {
    if (to_ >= 0) close(to_);
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(from_);
  }

  void send(const std::string& line) {
    std::string text = line + "\n";
    // Expects the whole line to go out in one write, which holds for the short requests used here.
    EXPECT_EQ(write(to_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  // The next answer line, or "" after 10 s.
  std::string read_line() {
    for (;;) {
      // One read may bring part of a line or several lines, so the rest stays in buffer_ for the
      // next call.
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      pollfd p{from_, POLLIN, 0};
      // The limit applies to each wait for more data, not to the line as a whole.
      if (poll(&p, 1, 10000) <= 0) return "";
      char chunk[4096];
      ssize_t n = read(from_, chunk, sizeof chunk);
      if (n <= 0) return "";
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  Json ask(const std::string& line) {
    send(line);
    std::string answer = read_line();
    EXPECT_FALSE(answer.empty()) << "no answer to " << line;
    return answer.empty() ? Json() : Json::parse(answer);
  }

  // Ends the input and answers the exit status.
  int finish() {
    close(to_);
    // Keeps the destructor from closing the same descriptor again.
    to_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  bool waited_ = false;
  std::string buffer_;
};

TEST(SqlHostExecutable, ServesTheDatabaseAndTheBridgeAsJsonLines) {
  testing::TempHome home;
  SqlHost host;
  const std::string url = "sqlite:" + (home.root() / "data" / "com.kelpa.desktop" / "notes.db").string();
  EXPECT_EQ(host.ask(R"({"id": 1, "cmd": "get_db_url"})"),
            Json::parse(R"({"id": 1, "ok": true, "value": )" + Json(url).dump() + "}"));
  const std::string db = Json(url).dump();
  EXPECT_EQ(host.ask(R"({"id": "load", "cmd": "sql.load", "args": {"db": )" + db + "}}")["value"], url);
  EXPECT_EQ(host.ask(R"({"id": 2, "cmd": "begin_transaction", "args": {"db": )" + db + R"(}, "window": "note-a"})"),
            Json::parse(R"({"id": 2, "ok": true, "value": 1})"));
  // The custom delimiter j is needed because the SQL contains )" itself, which would end a plain
  // raw string early.
  EXPECT_EQ(host.ask(R"j({"id": 3, "cmd": "execute_in_transaction", "args": {"id": 1, "values": ["k", "v"], )j"
                     R"j("sql": "INSERT INTO meta (key, value) VALUES (?, ?)"}})j")
                .dump(),
            R"({"id":3,"ok":true,"value":{"rowsAffected":1,"lastInsertId":7}})");
  // The page of note-a reloads: its transaction is rolled back and the database is free.
  EXPECT_EQ(host.ask(R"({"id": 4, "cmd": "sqlhost.page_gone", "window": "note-a"})"),
            Json::parse(R"({"id": 4, "ok": true, "value": null})"));
  // The id died with its page.
  EXPECT_EQ(host.ask(R"({"id": 5, "cmd": "commit_transaction", "args": {"id": 1}})")["error"],
            "unknown or already-closed transaction id: 1");
  // Ids are not used again: the transaction after the rolled-back 1 is 2.
  EXPECT_EQ(host.ask(R"({"id": 6, "cmd": "begin_transaction", "args": {"db": )" + db + "}}")["value"], 2);
  EXPECT_EQ(host.ask(R"({"id": 7, "cmd": "commit_transaction", "args": {"id": 2}})")["ok"], true);
  // Finds no "k", so the insert of the first transaction really was rolled back.
  EXPECT_EQ(host.ask(R"({"id": 8, "cmd": "sql.select", "args": {"db": )" + db +
                     R"(, "query": "SELECT count(*) AS n FROM meta WHERE key = ?", "values": ["k"]}})")["value"],
            Json::parse(R"([{"n": 0}])"));
  EXPECT_EQ(host.ask(R"({"id": 9, "cmd": "sql.close", "args": {}})")["error"], "Command sql.close not allowed by ACL");
  // A line that is not JSON gets an error answer and does not end the host, which still exits with
  // 0 below.
  EXPECT_EQ(host.ask("not json")["ok"], false);
  EXPECT_EQ(host.finish(), 0);
}

TEST(SqlHostExecutable, CanStopTheMigrationsEarly) {
  testing::TempHome home;
  SqlHost host({"--migrations", "5"});
  const std::string db = Json("sqlite:" + (home.root() / "data" / "com.kelpa.desktop" / "notes.db").string()).dump();
  EXPECT_EQ(host.ask(R"({"id": 1, "cmd": "sql.load", "args": {"db": )" + db + "}}")["ok"], true);
  // Asks the migration table itself which version was the last to run.
  EXPECT_EQ(host.ask(R"({"id": 2, "cmd": "sql.select", "args": {"db": )" + db +
                     R"(, "query": "SELECT max(version) AS v FROM _migrations"}})")["value"],
            Json::parse(R"([{"v": 5}])"));
  EXPECT_EQ(host.finish(), 0);
}

}  // namespace
}  // namespace kelpa
