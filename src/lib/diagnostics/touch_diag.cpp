/*
 * Appends diagnostic records to a file that opens only when an environment switch asks for it. The
 * first call to init_touch_diag builds the one log of the process through TouchDiagLog::open, and
 * later calls return the same object. A log that could not be opened still exists with a negative
 * descriptor, so callers need no null check and their records are dropped. Page text goes through
 * log, which adds time and label and escapes both, then through write_line, which keeps the cap
 * under the mutex, and last through write_all.
 */
#include "diagnostics/touch_diag.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "framework/core/app.h"
#include "framework/core/log.h"

namespace kelpa {
namespace {

// Paths in standard-error lines are quoted with backslashes and double quotes escaped.
std::string quoted(const std::filesystem::path& p) {
  std::string out = "\"";
  for (char c : p.string()) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void report(const std::string& line) { fw::log_line("touch-diag", line); }

// Appends a whole record or nothing: a write that stops half-way (a full disk) is cut back off.
bool write_all(int fd, const std::string& bytes) {
  // The size before the write is the point to cut back to. If fstat fails there is no such point,
  // and a partial record stays in the file.
  struct stat before {};
  const bool sized = ::fstat(fd, &before) == 0;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal that arrives before any byte is written is no failure, so the same write is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as a failure too; otherwise the loop could spin without progress.
    if (n <= 0) {
      if (done > 0 && sized) (void)::ftruncate(fd, before.st_size);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::string> env_value(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

}  // namespace

std::uint64_t unix_millis() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  // A clock set before 1970 gives a negative count, which the unsigned cast would turn into a huge
  // number.
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

std::string escape_control_characters(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Doubling the backslash keeps the output unambiguous: a typed backslash and n cannot be
    // mistaken for an escaped line feed.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      // The high half of the byte, then the low half: 0x1b gives "\x1b".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // C1 controls (U+0080..U+009F), NEL among them
      const auto d = static_cast<unsigned char>(text[++i]);
      out += "\\u00";
      out += kHex[d >> 4];
      out += kHex[d & 15];
    } else if (c == 0xe2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xa8 || static_cast<unsigned char>(text[i + 2]) == 0xa9)) {
      // U+2028 LINE SEPARATOR, U+2029 PARAGRAPH SEPARATOR
      out += static_cast<unsigned char>(text[i + 2]) == 0xa8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::unique_ptr<TouchDiagLog> TouchDiagLog::open(const std::optional<std::string>& switch_value,
                                                 const std::optional<std::filesystem::path>& log_dir,
                                                 const std::string& log_dir_error, const std::string& version) {
  std::unique_ptr<TouchDiagLog> log(new TouchDiagLog());
  if (switch_value != "1") return log;
  if (!log_dir) {
    report("no app log dir: " + log_dir_error);
    return log;
  }
  std::error_code ec;
  std::filesystem::create_directories(*log_dir, ec);
  if (ec) {
    report("cannot open log in " + quoted(*log_dir) + ": " + ec.message());
    return log;
  }
  const std::filesystem::path path = *log_dir / kTouchDiagFileName;
  // O_NOFOLLOW makes the open fail when the file name itself is a symbolic link, and O_CLOEXEC
  // keeps the descriptor out of programs started by exec.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    report("cannot open log in " + quoted(*log_dir) + ": " + std::strerror(errno));
    return log;
  }
  // The descriptor must be set before the first write_line, which returns at once while the log is
  // off.
  log->fd_ = fd;
  log->path_ = path;
  report("logging to " + quoted(path));
  log->write_line(std::to_string(unix_millis()) + " [diag] path=" + path.string() +
                  " pid=" + std::to_string(::getpid()) + " version=" + version);
  return log;
}

TouchDiagLog::~TouchDiagLog() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> TouchDiagLog::path() const {
  if (!enabled()) return std::nullopt;
  return path_.string();
}

void TouchDiagLog::log(const std::string& window_label, std::string_view line) {
  if (!enabled()) return;
  write_line(std::to_string(unix_millis()) + " [" + escape_control_characters(window_label) + "] " +
             escape_control_characters(line));
}

void TouchDiagLog::write_line(std::string_view line) {
  if (!enabled()) return;
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  // The line break counts towards the cap. With 5242870 bytes written, a line of 9 characters
  // still fits exactly, while one of 10 would make 5242881 and stops the log.
  const std::uint64_t n = line.size() + 1;
  if (bytes_written_ + n > kTouchDiagCap) {
    // Stopping is final: a later, shorter line is not written even if it would fit.
    stopped_ = true;
    // Not counted; a failure to write it changes nothing.
    (void)write_all(fd_, std::to_string(unix_millis()) + " [diag] cap " + std::to_string(kTouchDiagCap) +
                             " bytes reached, logging stopped\n");
    return;
  }
  std::string record(line);
  record += '\n';
  // Only records written whole are counted, so a failed write uses up none of the cap.
  if (write_all(fd_, record)) bytes_written_ += n;
}

std::uint64_t TouchDiagLog::bytes_written() const {
  std::lock_guard lock(mutex_);
  return bytes_written_;
}

bool TouchDiagLog::stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

TouchDiagLog& init_touch_diag(const fw::Application& app) {
  static std::once_flag once;
  static std::unique_ptr<TouchDiagLog> log;
  // The call_once guard makes concurrent first callers wait for one open; the application passed
  // in later calls is not looked at.
  std::call_once(once, [&] {
    log = TouchDiagLog::open(env_value(kTouchDiagSwitch), app.paths().app_log,
                             "the per-user state folder is unknown (neither XDG_STATE_HOME nor HOME gives one)",
                             app.manifest().identity.version);
  });
  return *log;
}

}  // namespace kelpa
