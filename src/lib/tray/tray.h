#pragma once
// The notification-area icon and its menu: quick note, capture screen, open, quit. The icon is
// built hidden during setup; the main page decides whether it shows and labels the menu in the
// user's language. The items only emit events to the pages, except "open", which shows the main
// window.
#include <string>
#include <vector>

#include "framework/core/json.h"
#include "framework/core/platform.h"

namespace kelpa::fw {
class Application;
struct Call;
}  // namespace kelpa::fw

namespace kelpa {

inline constexpr const char* kTrayId = "kelpa-tray";

struct TrayState {
  std::string id;
};

struct TrayLabels {
  std::string quick_note = "Быстрая заметка";
  std::string capture_screen = "Сделать скриншот";
  std::string open = "Открыть Kelpa";
  std::string quit = "Выход";
};

std::vector<fw::TrayMenuItem> build_tray_menu(const TrayLabels& labels);

// Builds the icon hidden and registers TrayState; throws when the icon cannot be built.
void create_tray(fw::Application& app);

void on_tray_menu_event(fw::Application& app, const std::string& item_id);
void on_tray_event(fw::Application& app, const fw::TrayEvent& event);

fw::Json set_tray_enabled(fw::Call& call);
fw::Json set_tray_menu_labels(fw::Call& call);

}  // namespace kelpa
