/*
 * Turns a page's request for a new window into a WindowConfig and hands it to the platform.
 * open_application_window() reads the label and the URL first and refuses what the label, URL and
 * capture rules do not admit; the remaining options are read after that, with defaults for those
 * left out. No state is kept between calls.
 */
#include "webview_service.h"

#include <cstdint>
#include <optional>

#include "options.h"

namespace kelpa::fw {
namespace {

constexpr std::string_view kCaptureLabel = "capture";
constexpr std::string_view kMainLabel = "main";

bool id_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool query_char(char c) {
  if (id_char(c)) return true;
  // "#", quotation marks, angle brackets, backslashes and spaces are absent, so a query holding
  // one raw is refused; "%" lets them come percent-encoded.
  constexpr std::string_view kOthers = ".~!$&'()*+,;=:@/?%";
  return kOthers.find(c) != std::string_view::npos;
}

double positive_size(const OptionsReader& options, std::string_view field, double fallback) {
  std::optional<double> v = options.number(field);
  // The fallback is returned unchecked; only a value the page gave must be above zero.
  if (!v) return fallback;
  if (*v <= 0) options.fail(field, "a positive number", *options.value(field));
  return *v;
}

// [r, g, b] or [r, g, b, a], each a whole number from 0 to 255.
std::optional<Rgba> colour(const OptionsReader& options, std::string_view field) {
  const Json* v = options.value(field);
  if (!v) return std::nullopt;
  constexpr std::string_view kExpected = "an array of 3 or 4 whole numbers from 0 to 255";
  if (!v->is_array() || v->size() < 3 || v->size() > 4) options.fail(field, kExpected, *v);
  // The last entry presets alpha to opaque: [10, 20, 30] gives {10, 20, 30, 255}.
  std::uint8_t parts[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < v->size(); ++i) {
    const Json& part = (*v)[i];
    // The range is checked on the 64-bit value, before the cast below could wrap 256 to 0.
    // Negative numbers and fractions fail the unsigned test.
    if (!part.is_number_unsigned() || part.get<std::uint64_t>() > 255) options.fail(field, kExpected, *v);
    parts[i] = static_cast<std::uint8_t>(part.get<std::uint64_t>());
  }
  return Rgba{parts[0], parts[1], parts[2], parts[3]};
}

// The capture overlay shows the capture page and nothing else.
bool page_fits_label(std::string_view label, std::string_view url) {
  if (label != kCaptureLabel) return true;
  // Without a "?" find() gives npos and substr() takes the whole URL, so "capture.html" and
  // "capture.html?x=1" both fit.
  return url.substr(0, url.find('?')) == "capture.html";
}

}  // namespace

Json open_application_window(Call& call) {
  Args args = call.args();
  OptionsReader options(args, "options", /*required=*/true);
  WindowConfig config;
  config.label = options.required_text("label");
  config.url = options.required_text("url");

  if (!creatable_window_label(config.label)) throw CommandError("invalid window label: " + config.label);
  const std::string& caller = call.window();
  if (config.label == kCaptureLabel && caller != kMainLabel) {
    throw CommandError("window " + caller + " may not create window " + config.label);
  }
  if (!application_page_url(config.url)) throw CommandError("refusing to open a window on " + config.url);
  if (!page_fits_label(config.label, config.url)) {
    throw CommandError("window " + config.label + " may not show " + config.url);
  }

  config.title = options.text("title").value_or("");
  config.width = positive_size(options, "width", 800);
  config.height = positive_size(options, "height", 600);
  // Minimum sizes stay unset when the page names none, unlike width and height, which get a
  // default.
  if (options.value("minWidth")) config.min_width = positive_size(options, "minWidth", 0);
  if (options.value("minHeight")) config.min_height = positive_size(options, "minHeight", 0);
  config.decorations = options.boolean("decorations").value_or(true);
  config.transparent = options.boolean("transparent").value_or(false);
  config.visible = options.boolean("visible").value_or(true);
  config.resizable = options.boolean("resizable").value_or(true);
  config.focus = options.boolean("focus").value_or(true);
  config.hold_keys = options.boolean("holdKeys").value_or(false);
  config.always_on_top = options.boolean("alwaysOnTop").value_or(false);
  config.fullscreen = options.boolean("fullscreen").value_or(false);
  config.background = colour(options, "backgroundColor");

  call.app.platform().create_window(config);
  return nullptr;
}

namespace {

class WebviewService final : public Service {
 public:
  std::string name() const override { return "webview"; }
  void register_commands(CommandTable& table) override {
    table.sync("webview.create_webview_window", open_application_window);
  }
};

}  // namespace

bool creatable_window_label(std::string_view label) {
  if (label == kCaptureLabel) return true;
  std::string_view id;
  // rfind() from position 0 can match only at the start, which makes it a prefix test.
  if (label.rfind("note-", 0) == 0) {
    id = label.substr(5);
  } else if (label.rfind("drawing-", 0) == 0) {
    id = label.substr(8);
  } else {
    return false;
  }
  // A bare "note-" leaves an empty id and is refused here.
  if (id.empty() || id.size() > 128) return false;
  for (char c : id) {
    if (!id_char(c)) return false;
  }
  return true;
}

bool application_page_url(std::string_view url) {
  // Looks at the whole URL, query included: "index.html?next=//x" fails although query_char()
  // admits a single "/".
  if (url.find("//") != std::string_view::npos || url.find("..") != std::string_view::npos) return false;
  std::string_view page = url, query;
  bool has_query = false;
  if (auto q = url.find('?'); q != std::string_view::npos) {
    page = url.substr(0, q);
    query = url.substr(q + 1);
    has_query = true;
  }
  // The page must match exactly, so a scheme, a leading "/" or a folder fails here.
  if (page != "index.html" && page != "capture.html") return false;
  if (!has_query) return true;
  for (char c : query) {
    if (!query_char(c)) return false;
  }
  return true;
}

std::unique_ptr<Service> make_webview_service() { return std::make_unique<WebviewService>(); }

}  // namespace kelpa::fw
