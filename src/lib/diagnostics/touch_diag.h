#pragma once
// The opt-in touch-diagnostics log: one append-only text file per user, `touch-diag.log` in the
// application's log folder, written only when KELPA_TOUCH_DIAG is exactly "1" at start. Pages send
// their input records through `touch_diag_log`; each run writes at most kTouchDiagCap bytes.
//
// Records are lines "{ms} [{label}] {text}". Control characters (and backslashes) in a page's text
// are escaped, so a page cannot forge a record by sending a line break. The file is created
// readable by its owner only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace kelpa::fw {
class Application;
}

namespace kelpa {

inline constexpr std::uint64_t kTouchDiagCap = 5242880;  // bytes of records per run
inline constexpr const char* kTouchDiagFileName = "touch-diag.log";
inline constexpr const char* kTouchDiagSwitch = "KELPA_TOUCH_DIAG";

class TouchDiagLog {
 public:
  // Creates the log as start-up does. `switch_value` is the variable's value (nothing when unset);
  // `log_dir` the application's log folder, or nothing with the reason in `log_dir_error`. Problems
  // go to standard error and leave the log off; this never fails.
  static std::unique_ptr<TouchDiagLog> open(const std::optional<std::string>& switch_value,
                                            const std::optional<std::filesystem::path>& log_dir,
                                            const std::string& log_dir_error, const std::string& version);
  ~TouchDiagLog();
  TouchDiagLog(const TouchDiagLog&) = delete;
  TouchDiagLog& operator=(const TouchDiagLog&) = delete;

  bool enabled() const { return fd_ >= 0; }
  // The file's path while the log is on.
  std::optional<std::string> path() const;

  // One record from a page: "{ms} [{label}] {line}" with the line's control characters escaped.
  void log(const std::string& window_label, std::string_view line);
  // The one writer: appends a whole line and its line break, or, when that would pass the cap,
  // writes the cap record once and stops for the rest of the run.
  void write_line(std::string_view line);

  std::uint64_t bytes_written() const;
  bool stopped() const;

 private:
  TouchDiagLog() = default;

  std::filesystem::path path_;
  int fd_ = -1;
  mutable std::mutex mutex_;
  std::uint64_t bytes_written_ = 0;
  bool stopped_ = false;
};

// "\n" for a line feed, "\\" for a backslash, "\xHH" or "\uHHHH" for other control characters
// (C0, DEL, C1 and the Unicode line and paragraph separators); everything else as it is.
std::string escape_control_characters(std::string_view text);

// Milliseconds since the Unix epoch; 0 before it.
std::uint64_t unix_millis();

// The process's log, created on first use; the setup hook calls this first so that the first
// record and the messages appear at start.
TouchDiagLog& init_touch_diag(const fw::Application& app);

}  // namespace kelpa
