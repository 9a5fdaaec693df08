/*
 * Connects pages to the application's event hub. Listening and unlistening act on the calling
 * window, taken from the call itself and not from the arguments, so a page cannot subscribe
 * another window. Each command passes its event name through the same check before the hub gets
 * it.
 */
#include "event_service.h"

namespace kelpa::fw {
namespace {

std::string event_name(const Args& args) {
  std::string event = args.text("event");
  if (!EventHub::valid_name(event)) throw CommandError("invalid event name: " + event);
  return event;
}

const Json& payload(const Args& args) {
  // Static because the function returns a reference: a local null would be gone before the caller
  // read it. A missing payload is thus delivered as null.
  static const Json none = nullptr;
  const Json* v = args.optional_value("payload");
  return v ? *v : none;
}

class EventService final : public Service {
 public:
  std::string name() const override { return "event"; }
  void register_commands(CommandTable& table) override {
    table.sync("event.listen", [](Call& c) -> Json {
      const std::string& window = c.window();
      c.app.events().listen(window, event_name(c.args()));
      return nullptr;
    });
    table.sync("event.unlisten", [](Call& c) -> Json {
      const std::string& window = c.window();
      c.app.events().unlisten(window, event_name(c.args()));
      return nullptr;
    });
    // Payloads may list every note an action over many notes changed. With "exceptSender" the
    // sending window does not receive its own event (it has applied the change already).
    table.sync(
        "event.emit",
        [](Call& c) -> Json {
          Args args = c.args();
          // The field is optional and counts as false when absent; its value is read only once it
          // is known to be there.
          const bool except_sender = args.optional_value("exceptSender") != nullptr && args.boolean("exceptSender");
          // An empty string in the last place stands for no window to leave out.
          c.app.events().emit(event_name(args), payload(args), except_sender ? c.window() : std::string());
          return nullptr;
        },
        kContentRequestLimit);
    table.sync(
        "event.emit_to",
        [](Call& c) -> Json {
          Args args = c.args();
          const std::string target = args.text("target");
          c.app.events().emit_to(target, event_name(args), payload(args));
          return nullptr;
        },
        kContentRequestLimit);
  }
};

}  // namespace

std::unique_ptr<Service> make_event_service() { return std::make_unique<EventService>(); }

}  // namespace kelpa::fw
