#pragma once
// set_window_backdrop: a page asks for a translucent system backdrop behind its window, or for
// none. The request is read and checked here, then carried out on the main thread; this desktop
// has no system backdrops, so there the window is left as it is and the request succeeds.
#include <optional>
#include <string>

#include "framework/core/json.h"
#include "framework/core/platform.h"
#include "framework/core/result.h"

namespace kelpa::fw {
class Application;
struct Call;
}  // namespace kelpa::fw

namespace kelpa {

enum class BackdropKind { Mica, MicaAlt, Acrylic };

struct BackdropEffect {
  BackdropKind kind = BackdropKind::Mica;
  bool dark = false;
  std::optional<fw::Rgba> tint;  // Acrylic only
  bool operator==(const BackdropEffect&) const = default;
};

// "mica", "micaAlt" or "acrylic" (exactly); throws CommandError "unknown window backdrop effect:
// {name}" for anything else.
BackdropEffect parse_backdrop_effect(const std::string& name, bool dark);

// On the main thread: applies `effect`, or clears the backdrop when there is none.
fw::Result<void> apply_backdrop_on_main_thread(fw::Application& app, const std::string& label,
                                               const std::optional<BackdropEffect>& effect);

// The asynchronous command body: reads `effect` and `dark`, hops to the main thread and waits
// (a limited time) for its answer.
fw::Json set_window_backdrop(fw::Call& call);

}  // namespace kelpa
