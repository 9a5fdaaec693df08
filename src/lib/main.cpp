// The kelpa executable: the program's pages and icons are linked in, the GTK platform runs it.
#include <cstddef>
#include <span>
#include <stdexcept>

#include "app/run.h"
#include "data/data_dir.h"
#include "framework/gtk/gtk_platform.h"

// Bundles the linked-in asset tables and a platform factory into one ProgramParts and hands it to
// start_program, whose result becomes the exit code.
extern const kelpa::fw::EmbeddedAsset kelpa_assets_pages[];
extern const std::size_t kelpa_assets_pages_count;
extern const kelpa::fw::EmbeddedAsset kelpa_assets_icons[];
extern const std::size_t kelpa_assets_icons_count;

int main(int argc, char** argv) {
  kelpa::ProgramParts parts;
  // The extern arrays have no known bound here, so each needs its separately linked count.
  parts.pages = {kelpa_assets_pages, kelpa_assets_pages_count};
  parts.icons = {kelpa_assets_icons, kelpa_assets_icons_count};
  // Captures nothing: the GTK options are built only when this is called, from the run options
  // passed then.
  parts.make_platform = [](int& c, char**& v, const kelpa::RunOptions& options) {
    kelpa::fw::gtk::Options gtk_options;
    gtk_options.automation = options.automation;
    gtk_options.web_data_dir = kelpa::app_data_dir() / "webview";
    return kelpa::fw::gtk::create_platform(c, v, gtk_options);
  };
  return kelpa::start_program(argc, argv, parts);
}
