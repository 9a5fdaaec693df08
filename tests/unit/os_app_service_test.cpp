// The information services: the operating system ("os.*") and the application ("app.*").
#include "service_harness.h"

namespace kelpa::fwtest {
namespace {

// Sends the os.* and app.* commands through the harness from named windows and compares the JSON
// answers. The fixture's env_ sets the locale variables and h() takes the requests, with value()
// used where an answer is expected and error() where a refusal is. The window label is part of
// each check: main gets system information, capture is refused it, and a drawing window can read
// the application's identity.
class OsServiceTest : public ServiceTest {};

TEST_F(OsServiceTest, FixedAnswersOfThisPlatform) {
  EXPECT_EQ(h().value("main", "os.platform"), "linux");
  EXPECT_EQ(h().value("main", "os.os_type"), "linux");
  EXPECT_EQ(h().value("main", "os.family"), "unix");
  EXPECT_EQ(h().value("main", "os.exe_extension"), "");
  // Architecture and version depend on the machine, so only a non-empty string is required.
  // ASSERT_TRUE comes first because get<std::string>() throws on any other JSON type.
  const Json arch = h().value("main", "os.arch");
  ASSERT_TRUE(arch.is_string());
  EXPECT_FALSE(arch.get<std::string>().empty());
  const Json version = h().value("main", "os.version");
  ASSERT_TRUE(version.is_string());
  EXPECT_FALSE(version.get<std::string>().empty());
}

TEST_F(OsServiceTest, LocaleComesFromTheEnvironmentInPosixOrder) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    Json expected;
  };
  // LC_ALL wins over LC_MESSAGES, and that over LANG. An empty value is passed over, but "C" is a
  // choice: with LC_ALL "C" the answer is null although LANG names Russian.
  const std::vector<Case> cases = {
      {nullptr, nullptr, "ru_RU.UTF-8", "ru-RU"},
      {nullptr, nullptr, "en_US", "en-US"},
      {nullptr, nullptr, "de", "de"},
      {nullptr, nullptr, "sr_RS.UTF-8@latin", "sr-Latn-RS"},
      {nullptr, nullptr, "es_419.UTF-8", "es-419"},
      {nullptr, "fr_FR.UTF-8", "ru_RU.UTF-8", "fr-FR"},
      {"en_GB.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "en-GB"},
      {"", "", "ru_RU.UTF-8", "ru-RU"},
      {nullptr, nullptr, "C", nullptr},
      {nullptr, nullptr, "C.UTF-8", nullptr},
      {nullptr, nullptr, "POSIX", nullptr},
      {"C", nullptr, "ru_RU.UTF-8", nullptr},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, "en_", nullptr},
      {nullptr, nullptr, "../../etc", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "-") + " " + (c.lc_messages ? c.lc_messages : "-") + " " +
                 (c.lang ? c.lang : "-"));
    // All three are written in each round, nulls included, so that a value from the case before
    // cannot decide this one.
    env_.set("LC_ALL", c.lc_all);
    env_.set("LC_MESSAGES", c.lc_messages);
    env_.set("LANG", c.lang);
    EXPECT_EQ(h().value("main", "os.locale"), c.expected);
  }
}

TEST_F(OsServiceTest, CaptureWindowMayNotAskForSystemInformation) {
  EXPECT_EQ(h().error("capture", "os.platform"), "Command os.platform not allowed by ACL");
}

class AppServiceTest : public ServiceTest {};

TEST_F(AppServiceTest, AnswersTheManifestIdentity) {
  EXPECT_EQ(h().value("drawing-7", "app.name"), "Kelpa Test");
  EXPECT_EQ(h().value("drawing-7", "app.version"), "0.2.0");
  EXPECT_EQ(h().value("drawing-7", "app.identifier"), kIdentifier);
  // The expected value is JSON null: the command succeeds and has no bundle type to report.
  EXPECT_EQ(h().value("drawing-7", "app.bundle_type"), nullptr);
  EXPECT_EQ(h().value("drawing-7", "app.supports_multiple_windows"), true);
  EXPECT_EQ(h().value("drawing-7", "app.framework_version"), "1.0.0");
}

}  // namespace
}  // namespace kelpa::fwtest
