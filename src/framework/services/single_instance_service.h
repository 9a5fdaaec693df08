#pragma once
// One running instance per user. The first launch holds an exclusive lock (flock) on
// <runtime dir>/<key>.lock and listens on the Unix socket <runtime dir>/<key>.sock; a later launch,
// which cannot take the lock, connects (up to 40 times, 25 ms apart), sends its working folder and
// arguments, waits at most 10 s for the acknowledgement and ends. Which launch runs is decided by
// the lock alone, never by whether a connection succeeds.
//
// The runtime dir is $XDG_RUNTIME_DIR when it is a folder of this user, else a private folder
// <tmp>/<key>-<uid>. The listener accepts only peers of the same user and messages of at most
// kMaxHandOverBytes; each accepted message reaches the handler on the main thread.
//
// Wire format: "KLP1", the payload length as 4 bytes big-endian, then the payload: the working
// folder followed, for each argument in order, by a NUL byte and the argument. The answer is one
// byte, kHandOverAck, once the hand-over is queued for the handler.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/app.h"

namespace kelpa::fw {

inline constexpr std::size_t kMaxHandOverBytes = 256 * 1024;
inline constexpr unsigned char kHandOverAck = 0x06;

// Runs on the main thread of the running instance with the later launch's arguments (program
// path first) and working folder.
using SecondInstanceHandler =
    std::function<void(Application& app, const std::vector<std::string>& args, const std::string& cwd)>;

struct SingleInstanceOptions {
  std::string key;  // the application identifier
  SecondInstanceHandler on_second_instance;
  // Where the lock and the socket live; see above when empty.
  std::filesystem::path runtime_dir;
};

class SingleInstanceService : public Service {
 public:
  ~SingleInstanceService() override = default;

  // Decides whether this process runs: nothing when it holds the lock (it is the one instance);
  // otherwise it hands `args` over and answers the status the launch ends with: 0 when the
  // running instance took them, 1 (after one line on standard error) when it did not.
  // Call it first thing, before a display or a data folder is touched. A lock that cannot be had
  // at all (no usable runtime folder) is reported and the process runs on its own.
  virtual std::optional<int> claim(const std::vector<std::string>& args) = 0;
};

std::unique_ptr<SingleInstanceService> make_single_instance_service(SingleInstanceOptions options);

}  // namespace kelpa::fw
