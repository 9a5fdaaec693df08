#include "windows/satellite_placement.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "framework/core/app.h"
#include "windows/main_window.h"

namespace kelpa {
namespace {

bool holds(const fw::Rect& area, int x, int y) {
  return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

const fw::Monitor& monitor_of(const std::vector<fw::Monitor>& monitors, std::optional<fw::Rect> frame) {
  if (frame) {
    const int cx = frame->x + frame->width / 2, cy = frame->y + frame->height / 2;
    for (const auto& m : monitors) {
      if (holds(m.geometry, cx, cy)) return m;
    }
  }
  for (const auto& m : monitors) {
    if (m.primary) return m;
  }
  return monitors.front();
}

// Centred on [start, start + room), then moved inside it where it fits; a window larger than the
// room starts at its start.
int centred(int start, int room, int length) {
  const int at = start + (room - length) / 2;
  return std::max(start, std::min(at, start + room - length));
}

constexpr int kMaxSteps = 256;

bool covers(fw::Point at, fw::Size size, const fw::Rect& other) {
  return at.x <= other.x && at.y <= other.y && at.x + size.width >= other.x + other.width &&
         at.y + size.height >= other.y + other.height;
}

fw::Rect frame_of(const fw::Window& window) {
  const fw::Point at = window.outer_position();
  const fw::Size size = window.outer_size();
  return fw::Rect{at.x, at.y, size.width, size.height};
}

// Follows the note and drawing windows in the order they were made, with the frame each was given.
class SatellitePlacer final : public fw::WindowObserver {
 public:
  void configure(fw::Application& app, fw::WindowConfig& config) override {
    if (!is_satellite_label(config.label)) return;
    const fw::Size size{static_cast<int>(std::lround(config.width)), static_cast<int>(std::lround(config.height))};
    if (!(config.x && config.y)) {
      std::optional<fw::Rect> main_frame;
      if (fw::Window* main = app.platform().window(kMainWindowLabel); main && main->is_visible()) {
        main_frame = frame_of(*main);
      }
      if (auto place = satellite_position(app.platform().monitors(), main_frame, size, open_frames(app))) {
        config.x = place->x;
        config.y = place->y;
        config.center = false;
      }
    }
    forget(config.label);
    if (config.x && config.y) {
      opened_.emplace_back(config.label, fw::Rect{static_cast<int>(std::lround(*config.x)),
                                                  static_cast<int>(std::lround(*config.y)), size.width, size.height});
    }
  }

  void on_event(fw::Application&, const std::string& label, fw::Window*, const fw::WindowEvent& event) override {
    if (event.kind == fw::WindowEventKind::Destroyed) forget(label);
  }

 private:
  // Where the open ones are now: a shown window where it stands (it may have been moved), one not
  // shown yet (it shows after its first paint) where it was put.
  std::vector<fw::Rect> open_frames(fw::Application& app) const {
    std::vector<fw::Rect> frames;
    for (const auto& [label, placed] : opened_) {
      fw::Window* window = app.platform().window(label);
      if (!window) continue;
      frames.push_back(window->is_visible() ? frame_of(*window) : placed);
    }
    return frames;
  }

  void forget(const std::string& label) {
    std::erase_if(opened_, [&](const auto& entry) { return entry.first == label; });
  }

  std::vector<std::pair<std::string, fw::Rect>> opened_;
};

}  // namespace

bool is_satellite_label(std::string_view label) { return label.starts_with("note-") || label.starts_with("drawing-"); }

std::optional<fw::Point> satellite_position(const std::vector<fw::Monitor>& monitors,
                                            std::optional<fw::Rect> main_frame, fw::Size size,
                                            const std::vector<fw::Rect>& open) {
  if (monitors.empty()) return std::nullopt;
  const fw::Monitor& monitor = monitor_of(monitors, main_frame);
  const fw::Rect& area =
      monitor.work_area.width > 0 && monitor.work_area.height > 0 ? monitor.work_area : monitor.geometry;
  if (open.empty())
    return fw::Point{centred(area.x, area.width, size.width), centred(area.y, area.height, size.height)};
  // A window too large for any place that covers nothing stops after a bounded walk.
  fw::Point at{open.back().x, open.back().y};
  for (int tries = 0; tries < kMaxSteps; ++tries) {
    at = fw::Point{at.x + kSatelliteStep, at.y + kSatelliteStep};
    if (at.x + size.width > area.x + area.width || at.x < area.x) at.x = area.x;
    if (at.y + size.height > area.y + area.height || at.y < area.y) at.y = area.y;
    if (std::none_of(open.begin(), open.end(), [&](const fw::Rect& other) { return covers(at, size, other); })) break;
  }
  return at;
}

void install_satellite_placement(fw::Application& app) {
  app.platform().observe_windows(std::make_shared<SatellitePlacer>());
}

}  // namespace kelpa
