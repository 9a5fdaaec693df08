#include "bridge_scripts.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace kelpa::fw::gtk {

// bridge_world.js, built in by CMake (the generated bridge_world_source.cpp).
extern const char kBridgeWorldSource[];

namespace {

// A JSON string is a valid JavaScript string literal. ASCII-only output keeps U+2028/U+2029 and
// anything unusual escaped; invalid UTF-8 becomes U+FFFD instead of throwing.
std::string js_string(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

// Left clicks on links to the web, mail or phone numbers that would open a new window (target
// _blank, from the link or the document's <base>) or that the user asks to open elsewhere (Ctrl or
// Shift) go to the desktop's default program through the opener command. Everything else stays
// with the page and the host's navigation policy.
constexpr const char* kPageWorldSource = R"JS(
  const doc = document;
  const external = new Set(['http:', 'https:', 'mailto:', 'tel:']);
  let linkRequests = 0;
  const linkOf = (event) => {
    const path = typeof event.composedPath === 'function' ? event.composedPath() : [event.target];
    for (const node of path) {
      if (node && node.nodeType === 1 && node.localName === 'a' &&
          (node.hasAttribute('href') || node.hasAttribute('xlink:href'))) return node;
    }
    return null;
  };
  const targetOf = (link) => {
    if (link.hasAttribute('target')) return link.getAttribute('target');
    const base = doc.querySelector('base[target]');
    return base ? base.getAttribute('target') : '';
  };
  doc.addEventListener('click', (event) => {
    if (event.button !== 0 || event.altKey || event.metaKey || event.defaultPrevented) return;
    const link = linkOf(event);
    if (!link) return;
    const newWindow = (targetOf(link) || '').toLowerCase() === '_blank';
    if (!newWindow && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(link.getAttribute('href') ?? link.getAttribute('xlink:href'), doc.baseURI);
    } catch (_) {
      return;
    }
    if (!external.has(url.protocol)) return;
    event.preventDefault();
    linkRequests += 1;
    const request = JSON.stringify({ id: 'link-' + linkRequests, cmd: 'opener.open_url', args: { url: url.href } });
    doc.dispatchEvent(new CustomEvent('kelpa:ipc', { detail: request }));
  }, true);
})();
)JS";

}  // namespace

std::string bridge_world_script(const Json& request_limits) {
  // The script reads the limits from `requestLimits`, declared before it in the same script.
  return "const requestLimits = " +
         request_limits.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace) + ";\n" +
         kBridgeWorldSource;
}

std::string page_world_script(std::string_view window_label) {
  std::string source = "(() => {\n  'use strict';\n";
  source += "  Object.defineProperty(window, '__KELPA__', {\n";
  source += "    value: Object.freeze({ windowLabel: " + js_string(window_label) + ", platform: 'linux' }),\n";
  source += "    writable: false, configurable: false, enumerable: false,\n  });\n";
  source += kPageWorldSource;
  return source;
}

std::string deliver_call(const std::string& message) {
  return std::string("typeof ") + kDeliverFunction + " === 'function' && " + kDeliverFunction + "(" +
         js_string(message) + ");";
}

std::string history_button_call(bool press, bool back, double x, double y) {
  const auto coordinate = [](double v) { return std::to_string(std::isfinite(v) ? std::lround(v) : 0L); };
  const int button = back ? 3 : 4;
  const int buttons = press ? (back ? 8 : 16) : 0;
  return std::string("(() => { const x = ") + coordinate(x) + ", y = " + coordinate(y) +
         "; const target = document.elementFromPoint(x, y) || document.documentElement; "
         "target.dispatchEvent(new MouseEvent('" +
         (press ? "mousedown" : "mouseup") +
         "', { bubbles: true, cancelable: true, composed: true, view: window, button: " + std::to_string(button) +
         ", buttons: " + std::to_string(buttons) + ", clientX: x, clientY: y })); })();";
}

}  // namespace kelpa::fw::gtk
