/*
 * Builds the notification-area icon, turns clicks on it into window or event actions, and lets
 * pages show, hide or relabel it. Setup runs create_tray, which stores the icon's id in TrayState;
 * both commands read that state, so they depend on setup having finished. Menu choices come back
 * as item ids, which tie the menu builder to the menu handler.
 */
#include "tray/tray.h"

#include "framework/core/app.h"
#include "windows/main_window.h"

namespace kelpa {
namespace {

void emit_quietly(fw::Application& app, const char* event) {
  try {
    app.events().emit(event, nullptr);
  } catch (...) {
    // A failed emission of a menu event is dropped.
  }
}

fw::Tray& tray_of(fw::Application& app) {
  fw::Tray* tray = app.platform().tray();
  if (!tray) throw fw::CommandError("tray icon not found");
  return *tray;
}

// The icon that TrayState names, or the command's "not found" error.
const std::string& find_icon(fw::Call& call, const TrayState& state) {
  // Covers both a platform without a tray and an icon that no longer exists. The returned
  // reference points into `state`, so callers keep that state alive while using it.
  fw::Tray* tray = call.app.platform().tray();
  if (!tray || !tray->exists(state.id)) throw fw::CommandError("tray icon not found");
  return state.id;
}

}  // namespace

// The ids must match the strings compared in on_tray_menu_event. Labels are display text only, so
// relabelling leaves the actions intact.
std::vector<fw::TrayMenuItem> build_tray_menu(const TrayLabels& labels) {
  return {
      {"quick-note", labels.quick_note},
      {"capture-screen", labels.capture_screen},
      {"", ""},
      {"open", labels.open},
      {"", ""},
      {"quit", labels.quit},
  };
}

void create_tray(fw::Application& app) {
  fw::TrayIconSpec spec;
  spec.id = kTrayId;
  spec.menu = build_tray_menu(TrayLabels{});
  auto icon = app.platform().window_icon();
  if (!icon) throw fw::CommandError("asset not found: window icon");
  spec.icon = std::move(*icon);
  spec.tooltip = "Kelpa";
  spec.menu_on_left_click = true;
  // Both callbacks hold `app` by reference, so it must outlive the icon.
  spec.on_menu = [&app](const std::string& id) { on_tray_menu_event(app, id); };
  spec.on_event = [&app](const fw::TrayEvent& e) { on_tray_event(app, e); };
  fw::Tray& tray = tray_of(app);
  tray.create(std::move(spec));
  tray.set_visible(kTrayId, false);
  // Registered last: if an earlier step throws, no TrayState is left naming an icon that was never
  // built.
  app.states().emplace<TrayState>(TrayState{kTrayId});
}

void on_tray_menu_event(fw::Application& app, const std::string& id) {
  if (id == "open") {
    show_main_window(app);
  } else if (id == "quit") {
    emit_quietly(app, "app-exit");
  } else if (id == "capture-screen") {
    emit_quietly(app, "capture-screen");
  } else if (id == "quick-note") {
    emit_quietly(app, "quick-note");
  }
}

void on_tray_event(fw::Application& app, const fw::TrayEvent& e) {
  // Acting only on the button's release keeps a press and its release from showing the window
  // twice.
  if (e.kind == fw::TrayEventKind::Click && e.button == fw::MouseButton::Left && e.state == fw::ButtonState::Up) {
    show_main_window(app);
  }
}

fw::Json set_tray_enabled(fw::Call& call) {
  auto state = call.app.states().require<TrayState>(call.command(), "state");
  const bool enabled = call.args().boolean("enabled");
  call.app.platform().tray()->set_visible(find_icon(call, *state), enabled);
  return nullptr;
}

fw::Json set_tray_menu_labels(fw::Call& call) {
  auto state = call.app.states().require<TrayState>(call.command(), "state");
  auto args = call.args();
  TrayLabels labels{args.text("quickNote"), args.text("captureScreen"), args.text("open"), args.text("quit")};
  const std::string& id = find_icon(call, *state);
  call.app.platform().tray()->set_menu(id, build_tray_menu(labels));
  return nullptr;
}

}  // namespace kelpa
