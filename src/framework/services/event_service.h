#pragma once
// Events from pages: "event.listen" and "event.unlisten" for the calling window, "event.emit" to
// every listening window and "event.emit_to" to one window (when it listens).
#include <memory>

#include "framework/core/app.h"

namespace kelpa::fw {

std::unique_ptr<Service> make_event_service();

}  // namespace kelpa::fw
