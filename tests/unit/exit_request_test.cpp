// An exit without asking (a signal to end): the pages that listen are told, the loop ends once each
// has answered or is gone, or when the bound has passed; a second request ends it at once.
#include <gtest/gtest.h>

#include "app_harness.h"
#include "framework/core/exit_request.h"
#include "framework/services/all.h"
#include "service_harness.h"

namespace kelpa::fwtest {
namespace {

constexpr std::chrono::hours kLong{1};  // a bound that never passes during a test

Manifest exit_manifest() {
  Manifest m = test_manifest();
  m.grants.push_back({"app", {"exit_ready"}, {"main", "note-*", "drawing-*"}});
  return m;
}

class ExitRequestTest : public ::testing::Test {
 protected:
  ExitRequestTest()
      : h_(exit_manifest(), [](AppBuilder& b) { b.service(make_app_service()).service(make_event_service()); }) {
    for (const char* label : {"main", "note-1", "drawing-2", "capture"}) h_.open(label);
  }

  void listen(const std::string& label) { h_.value(label, "event.listen", {{"event", kExitRequestedEvent}}); }
  std::vector<std::string> told() {
    std::vector<std::string> out;
    for (const char* label : {"main", "note-1", "drawing-2", "capture"}) {
      for (const Json& e : h_.events_to(label)) {
        if (e["event"] == kExitRequestedEvent) out.push_back(std::string(label) + " " + e["payload"].dump());
      }
    }
    return out;
  }
  bool ended() {
    h_.platform().run_pending();
    return h_.platform().quit_status.has_value();
  }

  ServiceEnv env_;
  AppHarness h_;
};

TEST_F(ExitRequestTest, WithoutAListeningPageTheLoopEndsAtOnce) {
  h_.app().exit_without_asking(kLong);
  EXPECT_TRUE(ended());
  EXPECT_EQ(h_.platform().quit_status, 0);
  EXPECT_TRUE(told().empty());
}

TEST_F(ExitRequestTest, EndsOnceEveryPageToldHasAnswered) {
  listen("main");
  listen("note-1");
  h_.app().exit_without_asking(std::chrono::milliseconds(2500));
  EXPECT_EQ(told(), (std::vector<std::string>{R"(main {"within_ms":2500})", R"(note-1 {"within_ms":2500})"}));
  EXPECT_FALSE(ended());
  h_.value("main", "app.exit_ready");
  EXPECT_FALSE(ended());
  // An answer from a page that was not told, or a second one, changes nothing.
  h_.value("drawing-2", "app.exit_ready");
  h_.value("main", "app.exit_ready");
  EXPECT_FALSE(ended());
  h_.value("note-1", "app.exit_ready");
  EXPECT_TRUE(ended());
  EXPECT_EQ(h_.platform().quit_status, 0);
}

TEST_F(ExitRequestTest, APageThatIsGoneHasAnswered) {
  struct Case {
    const char* name;
    std::function<void(AppHarness&)> gone;
  };
  for (const Case& c : std::vector<Case>{
           {"window destroyed", [](AppHarness& h) { h.platform().remove_window("note-1"); }},
           {"document gone", [](AppHarness& h) { h.platform().fire("note-1", WindowEventKind::PageGone); }},
       }) {
    SCOPED_TRACE(c.name);
    ServiceEnv env;
    AppHarness h(exit_manifest(), [](AppBuilder& b) { b.service(make_app_service()).service(make_event_service()); });
    h.open("main");
    h.open("note-1");
    for (const char* label : {"main", "note-1"}) h.value(label, "event.listen", {{"event", kExitRequestedEvent}});
    h.app().exit_without_asking(kLong);
    h.value("main", "app.exit_ready");
    h.platform().run_pending();
    EXPECT_FALSE(h.platform().quit_status.has_value());
    c.gone(h);
    h.platform().run_pending();
    EXPECT_EQ(h.platform().quit_status, 0);
  }
}

TEST_F(ExitRequestTest, APageThatDoesNotAnswerIsEndedAfterTheBound) {
  listen("main");
  listen("note-1");
  h_.app().exit_without_asking(std::chrono::milliseconds(30));
  h_.value("main", "app.exit_ready");
  // note-1 never answers: the bound ends the loop.
  EXPECT_TRUE(h_.platform().pump_until([&] { return h_.platform().quit_status.has_value(); }));
  EXPECT_EQ(h_.platform().quit_status, 0);
}

TEST_F(ExitRequestTest, ASecondRequestDuringTheWaitEndsAtOnce) {
  listen("main");
  h_.app().exit_without_asking(kLong);
  EXPECT_FALSE(ended());
  h_.app().exit_without_asking(kLong);
  EXPECT_TRUE(ended());
  // The pages were told once.
  EXPECT_EQ(told().size(), 1u);
}

}  // namespace
}  // namespace kelpa::fwtest
