// Grants are checked by the application before a service command runs, by window label.
#include <fstream>

#include "service_harness.h"

namespace kelpa::fwtest {
namespace {

class ServiceAclTest : public ServiceTest {};

TEST_F(ServiceAclTest, GrantsByWindowLabel) {
  const std::string file = (data_dir() / "drawings/x.png").string();
  stdfs::create_directories(data_dir() / "drawings");
  std::ofstream(file) << "x";
  struct Case {
    std::string label;
    std::string command;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"main", "fs.read_file", true},
      {"capture", "fs.read_file", true},
      {"drawing-1", "fs.read_file", true},
      {"note-1", "fs.read_file", false},
      {"notes", "fs.read_file", false},  // "note" without the hyphen matches no
                                         // pattern
      {"note", "fs.exists", false},
      {"stranger", "fs.read_file", false},
      {"stranger", "app.name", false},
      {"note-1", "fs.exists", true},
      {"note-1", "fs.rename", false},
      {"capture", "fs.rename", false},
      {"main", "fs.copy_file", false},  // no grant at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label + " " + c.command);
    Reply r = h().call(c.label, c.command, {{"path", file}, {"oldPath", file}, {"newPath", file}});
    if (c.allowed) {
      EXPECT_TRUE(r.ok) << r.error;
    } else {
      EXPECT_EQ(r.error, "Command " + c.command + " not allowed by ACL");
    }
  }
}

TEST_F(ServiceAclTest, RefusalComesBeforeArgumentChecks) {
  // Even a request whose arguments are wrong is answered with the refusal, and nothing runs.
  EXPECT_EQ(h().error("note-1", "fs.read_file", {{"path", 42}}), "Command fs.read_file not allowed by ACL");
  EXPECT_EQ(h().error("stranger", "webview.create_webview_window",
                      {{"options", {{"label", "note-9"}, {"url", "index.html"}}}}),
            "Command webview.create_webview_window not allowed by ACL");
  EXPECT_TRUE(h().platform().created.empty());
}

TEST_F(ServiceAclTest, AnswerCarriesTheRequestId) {
  auto slot = h().send("stranger", "fs.read_file", {{"path", "/x"}});
  ASSERT_TRUE(slot->has_value());  // refused at once, on the main thread
  EXPECT_EQ(Harness::parse(**slot).raw,
            Json::parse(R"({"id":1,"ok":false,"error":"Command fs.read_file not allowed by ACL"})"));
}

}  // namespace
}  // namespace kelpa::fwtest
