/*
 * Lets one process per key and user run, and passes later launches to it. claim() takes a file
 * lock: the winner binds a Unix socket beside it, and a loser sends its working folder and
 * arguments there and gets an exit status. start() then runs a thread that accepts those messages,
 * posts them to the application's handler and acknowledges them. The lock decides who owns the
 * socket path, so the socket is created after locking and removed before unlocking. Failures to
 * set up the lock or socket are logged and the program runs on.
 */
#include "single_instance_service.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "framework/core/log.h"
#include "framework/core/result.h"
#include "framework/core/unique_fd.h"

namespace fs = std::filesystem;

namespace kelpa::fw {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kPart = "single-instance";
// Opens each message; the payload length follows as four bytes, high byte first, which makes the
// header 8 bytes long.
constexpr char kMagic[4] = {'K', 'L', 'P', '1'};
// With no pause before the first attempt, 40 attempts sleep 39 times 25 ms, just under one second
// in total.
constexpr int kConnectAttempts = 40;
constexpr auto kConnectPause = std::chrono::milliseconds(25);
// Covers sending the message and receiving the answer. The listener serves one peer at a time, so
// a launch may first wait behind others that take up to kReadWait each to read.
constexpr auto kAckWait = std::chrono::seconds(10);
// How long the listener gives one peer to send its message.
constexpr auto kReadWait = std::chrono::seconds(2);

// The default argument reads errno at the point of the call, so call this before anything else can
// overwrite it.
std::string errno_text(int error = errno) { return std::strerror(error); }

void warn(const std::string& line) { log_line(kPart, line); }

// A folder only this user can enter: created when missing, refused when it is a link, belongs to
// someone else or lets others in.
Result<void> check_private_dir(const fs::path& dir, bool create) {
  // An existing folder is no error here, but it still has to pass the checks below.
  if (create && ::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    return Failure{"cannot create " + dir.string() + ": " + errno_text()};
  }
  struct stat st {};
  // lstat does not follow a link, so a link to a folder fails the S_ISDIR test.
  if (::lstat(dir.c_str(), &st) != 0) return Failure{"cannot use " + dir.string() + ": " + errno_text()};
  if (!S_ISDIR(st.st_mode)) return Failure{dir.string() + " is not a folder"};
  if (st.st_uid != ::geteuid()) return Failure{dir.string() + " belongs to another user"};
  // Applies only to the folder this code creates itself: 0700 passes, 0750 is refused. A folder
  // from the options or XDG_RUNTIME_DIR is tested for kind and owner alone.
  if (create && (st.st_mode & 077) != 0) return Failure{dir.string() + " is open to other users"};
  return {};
}

// Strictly less, to leave a byte for the closing NUL: with Linux's 108-byte sun_path the longest
// path is 107 bytes.
bool fits_socket_path(const fs::path& path) { return path.native().size() < sizeof(sockaddr_un::sun_path); }

// The folder for the lock and the socket, or why there is none.
Result<fs::path> runtime_dir(const SingleInstanceOptions& options) {
  const std::string socket_name = options.key + ".sock";
  // A folder set in the options has no fallback: if it is unusable, the whole lookup fails. An
  // unsuitable XDG_RUNTIME_DIR is passed over silently instead.
  if (!options.runtime_dir.empty()) {
    if (auto usable = check_private_dir(options.runtime_dir, false); !usable) return usable.failure();
    return options.runtime_dir;
  }
  if (const char* env = std::getenv("XDG_RUNTIME_DIR"); env && *env == '/') {
    const fs::path dir(env);
    if (check_private_dir(dir, false) && fits_socket_path(dir / socket_name)) return dir;
  }
  const char* tmp = std::getenv("TMPDIR");
  fs::path base = tmp && *tmp == '/' ? fs::path(tmp) : fs::path("/tmp");
  // The user id keeps users of a shared temporary folder apart: key "app" and user 1000 give
  // "app-1000".
  fs::path dir = base / (options.key + "-" + std::to_string(::geteuid()));
  if (!fits_socket_path(dir / socket_name)) dir = fs::path("/tmp") / (options.key + "-" + std::to_string(::geteuid()));
  if (auto usable = check_private_dir(dir, true); !usable) return usable.failure();
  return dir;
}

sockaddr_un socket_address(const fs::path& path) {
  // Zeroed first, because the copy below brings the characters of the path without a closing NUL.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  return address;
}

// Waits until `fd` is ready for `events` or `deadline` passes.
bool wait_ready(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    // Worked out again on each round, so an interrupted poll does not extend the deadline. A
    // remainder below one millisecond truncates to 0 and counts as expired.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, static_cast<int>(left));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

// Returns false on timeout, error or a peer that closes early. A size of 0 succeeds without
// touching the socket, which is how an empty payload passes.
bool read_exact(int fd, char* out, std::size_t size, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < size) {
    if (!wait_ready(fd, POLLIN, deadline)) return false;
    const ssize_t n = ::recv(fd, out + done, size - done, 0);
    // Retrying goes back through wait_ready, so the deadline still applies.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool write_exact(int fd, const char* data, std::size_t size, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < size) {
    if (!wait_ready(fd, POLLOUT, deadline)) return false;
    // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE could
    // end the process.
    const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Puts a NUL before each argument, not after: folder "/u" with "a" and "b" gives "/u", NUL, "a",
// NUL, "b". NUL cannot occur inside a path or a command-line argument. If the folder cannot be
// read, the first part is empty and the arguments keep their places.
std::string encode(const std::vector<std::string>& args) {
  std::string cwd;
  if (char* here = ::getcwd(nullptr, 0)) {
    cwd = here;
    std::free(here);
  }
  std::string payload = cwd;
  for (const auto& a : args) {
    payload.push_back('\0');
    payload += a;
  }
  return payload;
}

std::vector<std::string> split_nul(const std::string& payload) {
  // Starts with one part, so the result is never empty and take() may use front(). Empty arguments
  // survive: "x" followed by a NUL gives "x" and "".
  std::vector<std::string> parts(1);
  for (char c : payload) {
    if (c == '\0') {
      parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  return parts;
}

class SingleInstance final : public SingleInstanceService {
 public:
  explicit SingleInstance(SingleInstanceOptions options) : options_(std::move(options)) {}

  ~SingleInstance() override {
    // The thread uses the descriptors and options of this object, so it is woken through the pipe
    // and joined before anything is closed.
    if (listener_.joinable()) {
      const char stop = 1;
      (void)!::write(wake_write_.get(), &stop, 1);
      listener_.join();
    }
    // Must come before the lock is released: afterwards a new instance could bind the same path,
    // and the unlink would remove its socket.
    if (listen_fd_) {
      listen_fd_.reset();
      ::unlink(socket_path_.c_str());  // ours while the lock is held
    }
    lock_fd_.reset();
  }

  std::string name() const override { return "single_instance"; }
  void register_commands(CommandTable&) override {}  // the program drives it; pages never do

  // No value means this process should carry on; a value is the exit status for a launch that was
  // handed over or could not be. A second call does nothing and returns no value.
  std::optional<int> claim(const std::vector<std::string>& args) override {
    if (claimed_) return std::nullopt;
    claimed_ = true;
    auto dir = runtime_dir(options_);
    if (!dir) {
      warn(dir.error() + "; running without the single-instance check");
      return std::nullopt;
    }
    const fs::path& folder = dir.value();
    const fs::path lock_path = folder / (options_.key + ".lock");
    socket_path_ = folder / (options_.key + ".sock");

    // O_CLOEXEC matters for the lock: a flock belongs to the open file, so a child program that
    // inherited the descriptor would keep it held after this process ends. The kernel drops the
    // lock when the last such descriptor closes, so a lock file left on disk blocks nobody.
    UniqueFd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock) {
      warn("cannot open " + lock_path.string() + ": " + errno_text() + "; running without the single-instance check");
      return std::nullopt;
    }
    int locked;
    do {
      locked = ::flock(lock.get(), LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      // Another open file holds the lock, so an instance is already running; other errors mean
      // that the check itself failed.
      if (errno == EWOULDBLOCK) return hand_over(args);
      warn("cannot lock " + lock_path.string() + ": " + errno_text() + "; running without the single-instance check");
      return std::nullopt;
    }
    lock_fd_ = std::move(lock);
    listen();
    return std::nullopt;
  }

  void start(Application& app) override {
    // Normally claimed before the application was built; a program that did not gets the check
    // here, without arguments to hand over.
    if (!claimed_) {
      if (auto status = claim({})) std::exit(*status);
    }
    // Empty when claim() gave up on the check or listen() failed; there is nothing to serve then.
    if (!listen_fd_) return;
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
      warn("cannot start the listener: " + errno_text());
      return;
    }
    wake_read_ = UniqueFd(pipe_fds[0]);
    wake_write_ = UniqueFd(pipe_fds[1]);
    // The poster is fetched on the calling thread, before the listener starts, and the thread
    // keeps it for its whole life.
    listener_ = std::thread([this, app = &app, post = app.platform().poster()] { serve(*app, post); });
  }

 private:
  // Binds the socket at once, so later launches can connect while this one is still starting.
  void listen() {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) {
      warn("cannot create the hand-over socket: " + errno_text());
      return;
    }
    ::unlink(socket_path_.c_str());  // left by an instance that ended without cleaning up
    // The order is bind, chmod, listen: connections are refused until listen, so the 0600 mode is
    // in place before the first one can succeed. On failure the lock stays held, and later
    // launches still find this instance running.
    const sockaddr_un address = socket_address(socket_path_);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(socket_path_.c_str(), 0600) != 0 || ::listen(fd.get(), 16) != 0) {
      warn("cannot listen on " + socket_path_.string() + ": " + errno_text() + "; later launches cannot hand over");
      return;
    }
    listen_fd_ = std::move(fd);
  }

  void serve(Application& app, const Poster& post) {
    for (;;) {
      // Waits without a timeout on both the socket and the pipe; a byte on the pipe is what ends
      // the wait at shutdown.
      pollfd fds[2] = {{listen_fd_.get(), POLLIN, 0}, {wake_read_.get(), POLLIN, 0}};
      const int n = ::poll(fds, 2, -1);
      if (n < 0) {
        if (errno == EINTR) continue;
        warn("the listener stopped: " + errno_text());
        return;
      }
      // Tested before the socket, so a stop request wins over launches still waiting to be
      // accepted.
      if (fds[1].revents) return;
      if (!(fds[0].revents & POLLIN)) continue;
      UniqueFd peer(::accept4(listen_fd_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (!peer) continue;
      take(app, post, peer.get());
    }
  }

  void take(Application& app, const Poster& post, int peer) {
    ucred cred{};
    socklen_t length = sizeof(cred);
    // The kernel supplies these credentials, not the peer's message, so the user id does not
    // depend on what the peer writes.
    if (::getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || cred.uid != ::geteuid()) {
      warn("refused a hand-over from user " + std::to_string(cred.uid));
      return;
    }
    // One deadline spans header and payload, so a slow peer holds up the reading for about 2
    // seconds, not 2 per part.
    const auto deadline = Clock::now() + kReadWait;
    char header[8];
    if (!read_exact(peer, header, sizeof(header), deadline) || std::memcmp(header, kMagic, 4) != 0) {
      warn("refused a hand-over that is not one");
      return;
    }
    // The casts to an unsigned byte stop values from 0x80 up from being sign-extended. Bytes 0, 0,
    // 1, 4 give 256 + 4 = 260.
    const std::uint32_t size = (std::uint32_t(std::uint8_t(header[4])) << 24) |
                               (std::uint32_t(std::uint8_t(header[5])) << 16) |
                               (std::uint32_t(std::uint8_t(header[6])) << 8) | std::uint32_t(std::uint8_t(header[7]));
    // Must precede the allocation below, since the length comes from the peer.
    if (size > kMaxHandOverBytes) {
      warn("refused a hand-over of " + std::to_string(size) + " bytes");
      return;
    }
    std::string payload(size, '\0');
    if (!read_exact(peer, payload.data(), payload.size(), deadline)) {
      warn("a hand-over ended before its message did");
      return;
    }
    std::vector<std::string> args = split_nul(payload);
    std::string cwd = std::move(args.front());
    args.erase(args.begin());
    // The handler goes through the poster instead of being called on the listener thread. Folder
    // and arguments are moved into the closure, as this function's locals are gone by the time it
    // may run.
    post([app = &app, handler = options_.on_second_instance, args = std::move(args), cwd = std::move(cwd)] {
      if (handler) handler(*app, args, cwd);
    });
    // Sent once the launch is posted, so it confirms acceptance and not that the handler has
    // finished.
    const char ack = static_cast<char>(kHandOverAck);
    write_exact(peer, &ack, 1, Clock::now() + kReadWait);
  }

  // A later launch: the running instance gets the arguments, this one ends.
  int hand_over(const std::vector<std::string>& args) {
    const auto fail = [](const std::string& why) {
      log_line(kPart, "could not hand this launch over to the running instance: " + why);
      return 1;
    };
    const std::string payload = encode(args);
    if (payload.size() > kMaxHandOverBytes) return fail("the arguments are too long");
    const sockaddr_un address = socket_address(socket_path_);
    UniqueFd fd;
    // The running instance takes its lock before it binds the socket, so a launch in that gap
    // finds nobody listening and tries again. Each attempt uses a fresh socket, and a failed one
    // is closed at the end of its round.
    for (int attempt = 0; attempt < kConnectAttempts && !fd; ++attempt) {
      if (attempt) std::this_thread::sleep_for(kConnectPause);
      UniqueFd s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
      if (s && ::connect(s.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) fd = std::move(s);
    }
    if (!fd) return fail("it does not answer on " + socket_path_.string());
    std::string message(kMagic, 4);
    const auto size = static_cast<std::uint32_t>(payload.size());
    // Must mirror the decoding in take(): a size of 260 is sent as 0, 0, 1, 4.
    for (int shift : {24, 16, 8, 0}) message.push_back(static_cast<char>((size >> shift) & 0xff));
    message += payload;
    const auto deadline = Clock::now() + kAckWait;
    char ack = 0;
    // Without the expected answer the launch counts as lost and the status is 1, even if the whole
    // message was written.
    if (!write_exact(fd.get(), message.data(), message.size(), deadline) || !read_exact(fd.get(), &ack, 1, deadline) ||
        static_cast<unsigned char>(ack) != kHandOverAck) {
      return fail("it did not take the launch");
    }
    return 0;
  }

  SingleInstanceOptions options_;
  bool claimed_ = false;
  fs::path socket_path_;
  // An empty listen_fd_ marks an instance that accepts no launches; lock_fd_ holds the lock for as
  // long as it stays open.
  UniqueFd lock_fd_, listen_fd_, wake_read_, wake_write_;
  std::thread listener_;
};

}  // namespace

std::unique_ptr<SingleInstanceService> make_single_instance_service(SingleInstanceOptions options) {
  return std::make_unique<SingleInstance>(std::move(options));
}

}  // namespace kelpa::fw
