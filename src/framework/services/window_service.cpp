/*
 * Maps the "window.*" commands onto the platform's windows and monitors and turns the answers into
 * JSON. register_commands() fills the command table: plain reads and plain actions go through
 * query() and action(), which find the window with target() at each call, while commands that take
 * a value call target() themselves. Positions and sizes pass through device(), which turns logical
 * pixels into device pixels. No window or monitor is cached, so each call works on what the
 * platform reports at that moment.
 */
#include "window_service.h"

#include <cmath>
#include <limits>
#include <optional>

#include "options.h"
#include "webview_service.h"

namespace kelpa::fw {
namespace {

// Lives for one command only: it holds a reference to a window that target() has just looked up,
// so it must not be stored for later calls.
struct Target {
  std::string label;
  Window& window;
};

// The window a command acts on: `label`, else the caller.
Target target(Call& call, const Args& args) {
  std::optional<std::string> label = args.optional_text("label");
  std::string name = label ? *label : call.window();
  Window* window = call.app.platform().window(name);
  // An unknown label ends the command here, so code that receives a Target need not test for a
  // missing window.
  if (!window) throw CommandError(window_not_found_text(name));
  return {std::move(name), *window};
}

// Rounds to the nearest whole pixel, halves away from zero: 101 at scale 1.5 is 151.5 and becomes
// 152, and -101 becomes -152.
int device(int logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }

Json position_json(Point p, double scale) { return Json{{"x", device(p.x, scale)}, {"y", device(p.y, scale)}}; }
Json size_json(Size s, double scale) {
  return Json{{"width", device(s.width, scale)}, {"height", device(s.height, scale)}};
}

// Size, position and work area are all scaled by this monitor's own factor. A monitor without a
// name answers null for it.
Json monitor_json(const Monitor& m) {
  const double s = m.scale_factor;
  Json out = Json::object();
  out["name"] = m.name ? Json(*m.name) : Json(nullptr);
  out["size"] = size_json({m.geometry.width, m.geometry.height}, s);
  out["position"] = position_json({m.geometry.x, m.geometry.y}, s);
  out["workArea"] = Json{{"position", position_json({m.work_area.x, m.work_area.y}, s)},
                         {"size", size_json({m.work_area.width, m.work_area.height}, s)}};
  out["scaleFactor"] = s;
  return out;
}

// The shared width is the smaller right edge minus the larger left edge, and likewise for the
// height. A frame from x 1800 to 2600 on a monitor from 0 to 1920 shares 120; with 600 shared rows
// the area is 72000. Rectangles that only touch, or lie apart, give 0; the sign test also keeps
// two negative sides from multiplying into a positive area.
long long overlap(const Rect& a, const Rect& b) {
  const long long w = std::min<long long>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const long long h = std::min<long long>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// The monitor holding most of the window; nothing when it is on none.
Json current_monitor(Platform& platform, const Window& window) {
  const Point p = window.outer_position();
  const Size s = window.outer_size();
  // At least one pixel each way, since a frame without area would overlap no monitor.
  const Rect frame{p.x, p.y, std::max(s.width, 1), std::max(s.height, 1)};
  const Monitor* best = nullptr;
  long long best_area = 0;
  // Kept in a local because `best` points into it until the JSON is built.
  const std::vector<Monitor> monitors = platform.monitors();
  for (const auto& m : monitors) {
    const long long area = overlap(frame, m.geometry);
    // Strictly greater: on equal areas the first monitor listed stays, and one with no overlap is
    // not chosen.
    if (area > best_area) {
      best = &m;
      best_area = area;
    }
  }
  return best ? monitor_json(*best) : Json(nullptr);
}

double number(const Args& args, std::string_view key) {
  const Json& v = args.value(key);
  if (!v.is_number() || !std::isfinite(v.get<double>()))
    args.fail(key, "expected a number, found " + Args::describe(v));
  return v.get<double>();
}

// The point comes in device pixels, so each monitor's logical rectangle is scaled before the test.
// One at logical x 1920, 1280 wide, with scale 2 covers x from 3840 up to but not including 6400.
// Leaving out the right and bottom edges gives a point on the seam of two adjoining monitors to
// the second. The first match wins, and a point on no monitor answers null.
Json monitor_from_point(Call& call) {
  Args args = call.args();
  const double x = number(args, "x");
  const double y = number(args, "y");
  for (const auto& m : call.app.platform().monitors()) {
    const double s = m.scale_factor;
    const double left = m.geometry.x * s, top = m.geometry.y * s;
    if (x >= left && x < left + m.geometry.width * s && y >= top && y < top + m.geometry.height * s) {
      return monitor_json(m);
    }
  }
  return nullptr;
}

ResizeDirection resize_direction(const Args& args) {
  static const std::pair<std::string_view, ResizeDirection> kNames[] = {
      {"East", ResizeDirection::East},           {"North", ResizeDirection::North},
      {"NorthEast", ResizeDirection::NorthEast}, {"NorthWest", ResizeDirection::NorthWest},
      {"South", ResizeDirection::South},         {"SouthEast", ResizeDirection::SouthEast},
      {"SouthWest", ResizeDirection::SouthWest}, {"West", ResizeDirection::West},
  };
  const std::string name = args.text("value");
  for (const auto& [n, d] : kNames) {
    // Names are compared exactly, so "east" is not taken for "East".
    if (n == name) return d;
  }
  args.fail("value", "unknown resize direction " + Args::describe(Json(name)));
}

using Query = Json (*)(Platform&, Window&);
using Action = void (*)(Window&);

class WindowService final : public Service {
 public:
  std::string name() const override { return "window"; }

  void register_commands(CommandTable& t) override {
    query(t, "title", [](Platform&, Window& w) -> Json { return w.title(); });
    query(t, "theme", [](Platform&, Window& w) -> Json { return w.theme(); });
    query(t, "scale_factor", [](Platform&, Window& w) -> Json { return w.scale_factor(); });
    query(t, "inner_position",
          [](Platform&, Window& w) -> Json { return position_json(w.inner_position(), w.scale_factor()); });
    query(t, "outer_position",
          [](Platform&, Window& w) -> Json { return position_json(w.outer_position(), w.scale_factor()); });
    query(t, "inner_size", [](Platform&, Window& w) -> Json { return size_json(w.inner_size(), w.scale_factor()); });
    query(t, "outer_size", [](Platform&, Window& w) -> Json { return size_json(w.outer_size(), w.scale_factor()); });
    query(t, "is_visible", [](Platform&, Window& w) -> Json { return w.is_visible(); });
    query(t, "is_focused", [](Platform&, Window& w) -> Json { return w.is_focused(); });
    query(t, "is_minimized", [](Platform&, Window& w) -> Json { return w.is_minimized(); });
    query(t, "is_maximized", [](Platform&, Window& w) -> Json { return w.is_maximized(); });
    query(t, "is_fullscreen", [](Platform&, Window& w) -> Json { return w.is_fullscreen(); });
    query(t, "is_decorated", [](Platform&, Window& w) -> Json { return w.is_decorated(); });
    query(t, "is_resizable", [](Platform&, Window& w) -> Json { return w.is_resizable(); });
    query(t, "is_closable", [](Platform&, Window& w) -> Json { return w.is_closable(); });
    // A constant answer, but query() still looks the window up, so an unknown label fails as it
    // does elsewhere.
    query(t, "is_minimizable", [](Platform&, Window&) -> Json { return true; });
    // Follows is_resizable, in step with the toggle below, which leaves windows of fixed size
    // alone.
    query(t, "is_maximizable", [](Platform&, Window& w) -> Json { return w.is_resizable(); });
    query(t, "is_enabled", [](Platform&, Window& w) -> Json { return w.is_enabled(); });
    query(t, "is_always_on_top", [](Platform&, Window& w) -> Json { return w.is_always_on_top(); });
    query(t, "current_monitor", [](Platform& p, Window& w) -> Json { return current_monitor(p, w); });
    query(t, "cursor_position", [](Platform& p, Window& w) -> Json {
      std::optional<Point> at = p.cursor_position();
      if (!at) throw CommandError("there is no pointer on this desktop");
      // The pointer is scaled by the factor of the window the command names, not by that of the
      // monitor under the pointer.
      return position_json(*at, w.scale_factor());
    });

    t.sync("window.get_all_windows", [](Call& c) -> Json { return c.app.platform().window_labels(); });
    t.sync("window.primary_monitor", [](Call& c) -> Json {
      for (const auto& m : c.app.platform().monitors()) {
        if (m.primary) return monitor_json(m);
      }
      return nullptr;
    });
    t.sync("window.available_monitors", [](Call& c) -> Json {
      Json out = Json::array();
      for (const auto& m : c.app.platform().monitors()) out.push_back(monitor_json(m));
      return out;
    });
    t.sync("window.monitor_from_point", monitor_from_point);
    for (const char* mobile : {"window.activity_name", "window.scene_identifier"}) {
      // Both names share one handler; c.command() puts the name that was called into the error.
      t.sync(mobile, [](Call& c) -> Json { throw CommandError(c.command() + " is not available on this platform"); });
    }

    action(t, "show", [](Window& w) { w.show(); });
    action(t, "hide", [](Window& w) { w.hide(); });
    action(t, "set_focus", [](Window& w) { w.set_focus(); });
    action(t, "release_keys", [](Window& w) { w.release_keys(); });
    action(t, "minimize", [](Window& w) { w.minimize(); });
    action(t, "unminimize", [](Window& w) { w.unminimize(); });
    action(t, "start_dragging", [](Window& w) { w.start_dragging(); });
    action(t, "destroy", [](Window& w) { w.destroy(); });
    action(t, "close", [](Window& w) { w.request_close(); });
    for (const char* toggle : {"toggle_maximize", "internal_toggle_maximize"}) {
      action(t, toggle, [](Window& w) {
        // A window of fixed size is left as it is, and the page still gets the normal null answer,
        // not an error.
        if (!w.is_resizable()) return;
        if (w.is_maximized()) {
          w.unmaximize();
        } else {
          w.maximize();
        }
      });
    }

    t.sync("window.set_decorations", [](Call& c) -> Json {
      Args args = c.args();
      Target to = target(c, args);
      to.window.set_decorations(args.boolean("value"));
      return nullptr;
    });
    t.sync("window.set_always_on_top", [](Call& c) -> Json {
      Args args = c.args();
      Target to = target(c, args);
      to.window.set_always_on_top(args.boolean("value"));
      return nullptr;
    });
    t.sync("window.start_resize_dragging", [](Call& c) -> Json {
      Args args = c.args();
      Target to = target(c, args);
      to.window.start_resize_dragging(resize_direction(args));
      return nullptr;
    });
    t.sync("window.set_unsaved_work", [](Call& c) -> Json {
      Args args = c.args();
      Target to = target(c, args);
      // False withdraws the question, and the texts are not read in that case.
      if (!args.boolean("value")) {
        to.window.set_unsaved_work(std::nullopt);
        return nullptr;
      }
      UnsavedWorkQuestion question;
      // Texts the page leaves out become empty strings; the command does not fail for them.
      question.title = args.optional_text("title").value_or("");
      question.message = args.optional_text("message").value_or("");
      question.wait = args.optional_text("wait").value_or("");
      question.close_anyway = args.optional_text("closeAnyway").value_or("");
      to.window.set_unsaved_work(std::move(question));
      return nullptr;
    });
    t.sync("window.create", open_application_window);
  }

 private:
  // `body` is a plain function pointer, so the handlers passed in must be lambdas without
  // captures. The handler stored in the table copies that pointer and resolves the window at call
  // time, not at registration.
  static void query(CommandTable& t, const std::string& name, Query body) {
    t.sync("window." + name, [body](Call& c) -> Json {
      Args args = c.args();
      return body(c.app.platform(), target(c, args).window);
    });
  }
  // Same scheme as query() for bodies that return nothing; the page gets null once the body has
  // run.
  static void action(CommandTable& t, const std::string& name, Action body) {
    t.sync("window." + name, [body](Call& c) -> Json {
      Args args = c.args();
      body(target(c, args).window);
      return nullptr;
    });
  }
};

}  // namespace

std::string window_not_found_text(std::string_view label) { return "window not found: " + std::string(label); }

std::unique_ptr<Service> make_window_service() { return std::make_unique<WindowService>(); }

}  // namespace kelpa::fw
