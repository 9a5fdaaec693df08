#pragma once
namespace kelpa::fw {
class Application;
}

namespace kelpa {

// The setup hook: runs once on the main thread when the event loop has started, before any
// command is handled. Throws when start-up cannot go on (the tray icon cannot be built).
void setup(fw::Application& app);

}  // namespace kelpa
