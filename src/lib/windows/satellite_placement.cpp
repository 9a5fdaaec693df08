#include "windows/satellite_placement.h"

#include <algorithm>
#include <cmath>
#include <memory>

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

class SatellitePlacer final : public fw::WindowObserver {
 public:
  void configure(fw::Application& app, fw::WindowConfig& config) override {
    if (!is_satellite_label(config.label) || (config.x && config.y)) return;
    std::optional<fw::Rect> main_frame;
    if (fw::Window* main = app.platform().window(kMainWindowLabel); main && main->is_visible()) {
      const fw::Point at = main->outer_position();
      const fw::Size size = main->outer_size();
      main_frame = fw::Rect{at.x, at.y, size.width, size.height};
    }
    const fw::Size size{static_cast<int>(std::lround(config.width)), static_cast<int>(std::lround(config.height))};
    if (auto place = satellite_position(app.platform().monitors(), main_frame, size)) {
      config.x = place->x;
      config.y = place->y;
      config.center = false;
    }
  }
};

}  // namespace

bool is_satellite_label(std::string_view label) { return label.starts_with("note-") || label.starts_with("drawing-"); }

std::optional<fw::Point> satellite_position(const std::vector<fw::Monitor>& monitors,
                                            std::optional<fw::Rect> main_frame, fw::Size size) {
  if (monitors.empty()) return std::nullopt;
  const fw::Monitor& monitor = monitor_of(monitors, main_frame);
  const fw::Rect& area =
      monitor.work_area.width > 0 && monitor.work_area.height > 0 ? monitor.work_area : monitor.geometry;
  return fw::Point{centred(area.x, area.width, size.width), centred(area.y, area.height, size.height)};
}

void install_satellite_placement(fw::Application& app) {
  app.platform().observe_windows(std::make_shared<SatellitePlacer>());
}

}  // namespace kelpa
