/*
 * Remembers where tracked windows stood and restores that through their configuration. start()
 * loads the state file into saved_ before the store is registered as an observer. configure() then
 * applies a saved record to a window's config, and on_event() keeps the records current: moves and
 * resizes feed normal_, a close request takes a snapshot, and destruction writes the file.
 * save_window_state() takes snapshots of the open tracked windows and writes at once. The maps and
 * the set share mutex_, which is not recursive, so it must be released before calling a method
 * that locks it.
 */
#include "window_state_service.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "framework/core/atomic_file.h"
#include "framework/core/log.h"
#include "framework/core/xdg.h"

namespace fs = std::filesystem;

namespace kelpa::fw {
namespace {

constexpr std::string_view kPart = "window-state";
// The part of a frame's top that must stay on a monitor for the frame to count as reachable: the
// page's own title bar lies there in a frameless window.
constexpr int kStripHeight = 40;
constexpr int kStripWidth = 100;

struct Saved {
  Rect frame;  // outer position, inner size
  bool maximized = false;
};

std::optional<int> read_int(const Json& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end() || !it->is_number_integer()) return std::nullopt;
  const auto v = it->get<long long>();
  // Half the int range at most, so a start plus a length still fits an int: 1073741823 twice is
  // 2147483646, just below INT_MAX. The sums of edges in place_on_monitors() rely on this for
  // saved frames.
  if (v < INT_MIN / 2 || v > INT_MAX / 2) return std::nullopt;
  return static_cast<int>(v);
}

// Writes `text` as `path` through the atomic writer; the file stays private to the user.
void replace_file(const fs::path& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) throw CommandError("cannot create " + path.parent_path().string() + ": " + ec.message());
  AtomicFileOptions options;
  options.mode = 0600;
  // An optional lets the file be opened inside the first try and committed in the second, so that
  // a failed write and a failed replacement are reported with different messages.
  std::optional<AtomicFile> file;
  try {
    file.emplace(path, options);
    file->write(text);
  } catch (const std::system_error& e) {
    throw CommandError("cannot write " + path.string() + ": " + e.code().message());
  }
  try {
    file->commit();
  } catch (const std::system_error& e) {
    throw CommandError("cannot replace " + path.string() + ": " + e.code().message());
  }
}

// Distance from a point to the nearest edge, 0 on an axis where the point lies within the area.
// For an area from x 0 to 1920 and a point at x 2000 within its height, dx is 80 and the result
// 6400. Squares are enough for comparing, so no root is taken.
long long distance_squared(const Rect& area, long long px, long long py) {
  const long long dx = px < area.x ? area.x - px : (px > area.x + area.width ? px - (area.x + area.width) : 0);
  const long long dy = py < area.y ? area.y - py : (py > area.y + area.height ? py - (area.y + area.height) : 0);
  return dx * dx + dy * dy;
}

int clamp_into(int start, int length, int area_start, int area_length) {
  // A length that does not fit is aligned with the area's start, which keeps the top left corner
  // in view. The test also guards std::clamp, whose upper bound must not be below its lower one. A
  // start of 1800 with length 800 in an area from 0 to 1920 becomes 1120.
  if (length >= area_length) return area_start;
  return std::clamp(start, area_start, area_start + area_length - length);
}

// The saved states and the service's part in the windows' lives. Main thread only, but kept
// behind a lock like every managed state.
class WindowStateStore final : public WindowObserver {
 public:
  explicit WindowStateStore(WindowStateOptions options) : options_(std::move(options)) {}

  void load(const Application& app) {
    // A file named in the options wins over the state folder. If neither gives a path, nothing is
    // loaded and write() later throws.
    if (options_.file.empty()) {
      if (auto state = xdg::state_home())
        options_.file = *state / app.manifest().identity.identifier / "window-state.json";
    }
    if (options_.file.empty()) return;
    std::ifstream in(options_.file, std::ios::binary);
    if (!in) return;  // nothing saved yet
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a malformed text gives a discarded value, which fails the object
    // test below and is logged.
    const Json doc = Json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) {
      log_line(kPart, "ignoring " + options_.file.string() + ": it is not a state file");
      return;
    }
    std::lock_guard lock(mutex_);
    for (const auto& [label, record] : doc.items()) {
      if (!record.is_object()) continue;
      auto x = read_int(record, "x"), y = read_int(record, "y");
      auto w = read_int(record, "width"), h = read_int(record, "height");
      // A bad record is skipped on its own; the others still load.
      if (!x || !y || !w || !h || *w < 1 || *h < 1) continue;
      auto m = record.find("maximized");
      // A missing or non-boolean "maximized" counts as false. Labels are not filtered here, so
      // records of untracked windows stay in saved_ and are written back.
      saved_[label] = Saved{{*x, *y, *w, *h}, m != record.end() && m->is_boolean() && m->get<bool>()};
    }
  }

  void configure(Application& app, WindowConfig& config) override {
    if (!tracked(config.label)) return;
    std::optional<Saved> saved;
    {
      std::lock_guard lock(mutex_);
      if (auto it = saved_.find(config.label); it != saved_.end()) saved = it->second;
    }
    if (!saved) return;
    Rect frame = saved->frame;
    if (options_.size) {
      // A minimum raised since the last save wins over a smaller saved size.
      frame.width = std::max(frame.width, static_cast<int>(config.min_width.value_or(1)));
      frame.height = std::max(frame.height, static_cast<int>(config.min_height.value_or(1)));
      config.width = frame.width;
      config.height = frame.height;
    } else {
      // When sizes are not restored, the placement below must still judge the size the window will
      // really get.
      frame.width = static_cast<int>(config.width);
      frame.height = static_cast<int>(config.height);
    }
    if (options_.position) {
      const Rect placed = place_on_monitors(frame, app.platform().monitors());
      config.x = placed.x;
      config.y = placed.y;
      // Centring is turned off, as the config now carries a position of its own.
      config.center = false;
    }
    if (options_.maximized) config.maximized = saved->maximized;
  }

  void on_event(Application&, const std::string& label, Window* window, const WindowEvent& event) override {
    if (!tracked(label)) return;
    switch (event.kind) {
      case WindowEventKind::Moved:
      case WindowEventKind::Resized:
        if (window) remember_normal(label, *window);
        break;
      case WindowEventKind::CloseRequested:
        // Whatever happens to the window next, its state as the user left it is kept.
        if (window && snapshot(label, *window)) {
          std::lock_guard lock(mutex_);
          unsaved_.insert(label);
        }
        break;
      case WindowEventKind::Destroyed: {
        bool write = false;
        {
          std::lock_guard lock(mutex_);
          // erase() returns how many labels it removed, so a window destroyed without an earlier
          // snapshot at a close request causes no write.
          write = unsaved_.erase(label) != 0;
        }
        if (!write) break;
        try {
          // `this->` is needed because the local flag hides the method. The lock is released by
          // now, since write() takes it again.
          this->write();
        } catch (const std::exception& e) {
          // A failed save is only logged, so it does not escape into the code delivering the
          // event.
          log_line(kPart, std::string("save failed: ") + e.what());
        }
        break;
      }
      default:
        break;
    }
  }

  void save(Application& app) {
    for (const auto& label : app.platform().window_labels()) {
      if (!tracked(label)) continue;
      // Hidden or minimized windows yield no snapshot and keep the record they had.
      if (Window* window = app.platform().window(label)) snapshot(label, *window);
    }
    write();
  }

 private:
  // Without a filter no window is tracked.
  bool tracked(const std::string& label) const { return options_.filter && options_.filter(label); }

  static bool readable(const Window& window) { return window.is_visible() && !window.is_minimized(); }

  // Outer position with inner size is the pair configure() puts back into x, y, width and height.
  static Rect frame_of(const Window& window) {
    const Point p = window.outer_position();
    const Size s = window.inner_size();
    return {p.x, p.y, s.width, s.height};
  }

  void remember_normal(const std::string& label, const Window& window) {
    // Maximized and fullscreen frames are left out, so normal_ keeps the frame the window had
    // before.
    if (!readable(window) || window.is_maximized() || window.is_fullscreen()) return;
    std::lock_guard lock(mutex_);
    normal_[label] = frame_of(window);
  }

  // Takes the window's state into the saved ones; false when it is hidden or minimized.
  bool snapshot(const std::string& label, const Window& window) {
    if (!readable(window)) return false;
    const bool maximized = window.is_maximized();
    // Called before the lock below, because remember_normal() locks the same mutex.
    if (!maximized && !window.is_fullscreen()) remember_normal(label, window);
    std::lock_guard lock(mutex_);
    Saved next;
    next.maximized = maximized;
    // The last normal frame comes first, then the one saved earlier, then the current one. A
    // window at 100, 100 of 800 by 600 that is then maximized is thus saved with that frame and
    // maximized set.
    if (auto it = normal_.find(label); it != normal_.end()) {
      next.frame = it->second;
    } else if (auto old = saved_.find(label); old != saved_.end()) {
      next.frame = old->second.frame;
    } else {
      next.frame = frame_of(window);
    }
    saved_[label] = next;
    return true;
  }

  void write() {
    if (options_.file.empty()) throw CommandError("there is no folder for the window state");
    Json doc = Json::object();
    {
      // The lock covers only the copy into JSON; the disk is written after it is released.
      std::lock_guard lock(mutex_);
      for (const auto& [label, s] : saved_) {
        Json record = Json::object();
        record["x"] = s.frame.x;
        record["y"] = s.frame.y;
        record["width"] = s.frame.width;
        record["height"] = s.frame.height;
        record["maximized"] = s.maximized;
        doc[label] = std::move(record);
      }
    }
    replace_file(options_.file, doc.dump(2) + "\n");
  }

  WindowStateOptions options_;
  std::mutex mutex_;
  std::map<std::string, Saved> saved_;
  std::map<std::string, Rect> normal_;  // the last frame seen while neither maximized nor minimized
  std::set<std::string> unsaved_;       // closing windows whose state is not written yet
};

// Found by save_window_state() through the application's managed states.
struct WindowStateHandle {
  std::shared_ptr<WindowStateStore> store;
};

class WindowStateService final : public Service {
 public:
  explicit WindowStateService(WindowStateOptions options)
      : store_(std::make_shared<WindowStateStore>(std::move(options))) {}

  std::string name() const override { return "window_state"; }
  void register_commands(CommandTable&) override {}  // driven by the program, never by pages
  void start(Application& app) override {
    // Loading comes first, so the records are there once the platform can call the observer.
    store_->load(app);
    app.platform().observe_windows(store_);
    app.states().manage<WindowStateHandle>(std::make_shared<WindowStateHandle>(WindowStateHandle{store_}));
  }

 private:
  std::shared_ptr<WindowStateStore> store_;
};

}  // namespace

// Returns the frame unchanged if a single monitor's work area shows enough of its top strip, else
// moves it into the nearest area without resizing it. An 800 by 600 frame at x 1850, y 100 shows
// 70 pixels of width on a 1920 by 1080 area at 0, 0; it needs 100, so it moves to x 1120 and keeps
// y 100.
Rect place_on_monitors(const Rect& frame, const std::vector<Monitor>& monitors) {
  if (monitors.empty()) return frame;
  const Rect strip{frame.x, frame.y, frame.width, std::min(frame.height, kStripHeight)};
  const int need_width = std::min(frame.width, kStripWidth);
  // Half the strip, rounded up: 20 of 40 rows, and 1 for a strip of a single row.
  const int need_height = (strip.height + 1) / 2;
  for (const auto& m : monitors) {
    const Rect& a = m.work_area;
    const long long w = std::min<long long>(strip.x + strip.width, a.x + a.width) - std::max(strip.x, a.x);
    const long long h = std::min<long long>(strip.y + strip.height, a.y + a.height) - std::max(strip.y, a.y);
    if (w >= need_width && h >= need_height) return frame;
  }
  const long long cx = frame.x + frame.width / 2, cy = frame.y + frame.height / 2;
  const Monitor* nearest = &monitors.front();
  for (const auto& m : monitors) {
    // Measured from the frame's centre; on a tie the monitor listed first stays.
    if (distance_squared(m.work_area, cx, cy) < distance_squared(nearest->work_area, cx, cy)) nearest = &m;
  }
  const Rect& a = nearest->work_area;
  return {clamp_into(frame.x, frame.width, a.x, a.width), clamp_into(frame.y, frame.height, a.y, a.height), frame.width,
          frame.height};
}

void save_window_state(Application& app) {
  auto handle = app.states().try_get<WindowStateHandle>();
  // The handle is registered in start(), so a call before that ends here.
  if (!handle) throw CommandError("the window-state service is not running");
  handle->store->save(app);
}

std::unique_ptr<Service> make_window_state_service(WindowStateOptions options) {
  return std::make_unique<WindowStateService>(std::move(options));
}

}  // namespace kelpa::fw
