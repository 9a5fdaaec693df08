// Events between pages: only windows that listen to a name receive it, until they unlisten.
#include <gmock/gmock.h>

#include "service_harness.h"

namespace kelpa::fwtest {
namespace {

// The fake platform records each message sent to a page. Tests register windows through
// event.listen, emit from one of them, and compare the recorded messages as text, so the exact
// JSON is checked too.
class EventServiceTest : public ServiceTest {
 protected:
  // The deliveries so far, as "label <- message".
  std::vector<std::string> delivered() {
    // Deliveries may still be queued after the emit has been answered, so they have to run before
    // they are collected.
    h().platform().run_pending();
    std::vector<std::string> out;
    for (const auto& d : h().platform().deliveries) out.push_back(d.label + " <- " + d.message);
    // Emptying the record makes each call return only what came since the last one; without this,
    // later checks in a test would see earlier events again.
    h().platform().deliveries.clear();
    return out;
  }
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST_F(EventServiceTest, EmitReachesOnlyListeners) {
  h().value("note-1", "event.listen", {{"event", "notes:changed"}});
  h().value("drawing-2", "event.listen", {{"event", "notes:changed"}});
  h().value("capture", "event.listen", {{"event", "other"}});

  // main sends without listening itself, and capture listens to another name, so neither may
  // appear in the result.
  h().value("main", "event.emit", {{"event", "notes:changed"}, {"payload", {{"id", "n1"}}}});
  // Compared without order, since the test does not rely on which listening window is served
  // first.
  EXPECT_THAT(delivered(), UnorderedElementsAre(R"(note-1 <- {"event":"notes:changed","payload":{"id":"n1"}})",
                                                R"(drawing-2 <- {"event":"notes:changed","payload":{"id":"n1"}})"));

  // The payload is null when absent.
  h().value("main", "event.emit", {{"event", "other"}});
  EXPECT_THAT(delivered(), ElementsAre(R"(capture <- {"event":"other","payload":null})"));

  // Nobody listens to this one.
  h().value("main", "event.emit", {{"event", "unheard"}, {"payload", 1}});
  // Emitting to nobody is not an error: the command succeeds and nothing is sent.
  EXPECT_THAT(delivered(), IsEmpty());
}

TEST_F(EventServiceTest, EmitCanLeaveTheSenderOut) {
  h().value("main", "event.listen", {{"event", "notes-changed"}});
  h().value("note-1", "event.listen", {{"event", "notes-changed"}});

  // Both windows listen, so only the flag can keep main from getting its own event back.
  h().value("main", "event.emit", {{"event", "notes-changed"}, {"payload", 1}, {"exceptSender", true}});
  EXPECT_THAT(delivered(), ElementsAre(R"(note-1 <- {"event":"notes-changed","payload":1})"));
  // The same with the roles swapped: the window left out is the one that made this call, not a
  // fixed one.
  h().value("note-1", "event.emit", {{"event", "notes-changed"}, {"payload", 2}, {"exceptSender", true}});
  EXPECT_THAT(delivered(), ElementsAre(R"(main <- {"event":"notes-changed","payload":2})"));
  // False, like an absent flag, reaches every listener.
  h().value("main", "event.emit", {{"event", "notes-changed"}, {"payload", 3}, {"exceptSender", false}});
  EXPECT_THAT(delivered(), UnorderedElementsAre(R"(main <- {"event":"notes-changed","payload":3})",
                                                R"(note-1 <- {"event":"notes-changed","payload":3})"));
  // Nothing is delivered when the sender is the only listener.
  h().value("note-1", "event.unlisten", {{"event", "notes-changed"}});
  // note-1 has stopped listening and main is left out as the sender, so no receiver remains.
  h().value("main", "event.emit", {{"event", "notes-changed"}, {"payload", 4}, {"exceptSender", true}});
  EXPECT_THAT(delivered(), IsEmpty());
  // The flag must be a real boolean; a text such as "yes" is refused and not read as true.
  EXPECT_EQ(h().error("main", "event.emit", {{"event", "notes-changed"}, {"exceptSender", "yes"}}),
            "invalid args `exceptSender` for command `event.emit`: expected a boolean, found string \"yes\"");
}

TEST_F(EventServiceTest, UnlistenStopsDeliveryForThatWindowOnly) {
  h().value("note-1", "event.listen", {{"event", "tick"}});
  h().value("main", "event.listen", {{"event", "tick"}});
  // Both windows listen to the same name, so a registry that dropped the name instead of the pair
  // of window and name would silence main as well.
  h().value("note-1", "event.unlisten", {{"event", "tick"}});
  h().value("main", "event.emit", {{"event", "tick"}, {"payload", 2}});
  EXPECT_THAT(delivered(), ElementsAre(R"(main <- {"event":"tick","payload":2})"));
  // Unlistening a name that was never listened to is fine.
  EXPECT_EQ(h().value("note-1", "event.unlisten", {{"event", "never"}}), nullptr);
}

TEST_F(EventServiceTest, EmitToReachesOneListeningWindow) {
  h().value("note-1", "event.listen", {{"event", "focus"}});
  h().value("note-2", "event.listen", {{"event", "focus"}});
  // note-1 listens to the same event and still must not get it: the target narrows the listeners
  // down to one.
  h().value("main", "event.emit_to", {{"target", "note-2"}, {"event", "focus"}, {"payload", "x"}});
  EXPECT_THAT(delivered(), ElementsAre(R"(note-2 <- {"event":"focus","payload":"x"})"));
  // A target that does not listen receives nothing.
  h().value("main", "event.emit_to", {{"target", "main"}, {"event", "focus"}});
  // Naming a target does not replace listening: main was addressed but never registered for
  // "focus".
  EXPECT_THAT(delivered(), IsEmpty());
}

TEST_F(EventServiceTest, InvalidNamesAreRefused) {
  // The same name check guards listening, unlistening and emitting. Names with a colon or a hyphen
  // pass in the tests above, while a space, a dot or an empty name is refused.
  for (const char* command : {"event.listen", "event.unlisten", "event.emit"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(h().error("main", command, {{"event", "has space"}}), "invalid event name: has space");
    EXPECT_EQ(h().error("main", command, {{"event", ""}}), "invalid event name: ");
  }
  EXPECT_EQ(h().error("main", "event.emit_to", {{"target", "note-1"}, {"event", "a.b"}}), "invalid event name: a.b");
  // The event name is valid here, so the error can only come from the empty label.
  EXPECT_EQ(h().error("main", "event.emit_to", {{"target", ""}, {"event", "ok"}}),
            "invalid event target: empty window label");
  // A missing key is reported as an argument error, unlike the empty string above, which is
  // present but not a valid name.
  EXPECT_EQ(h().error("main", "event.listen", Json::object()),
            "invalid args `event` for command `event.listen`: command event.listen missing required key event");
  EXPECT_THAT(delivered(), IsEmpty());
}

}  // namespace
}  // namespace kelpa::fwtest
