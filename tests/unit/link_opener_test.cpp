// Web links and folders handed to the desktop: the URL parser's verdicts and serialization, the
// http(s)-only rule, that the opener gets the parsed form, and the folder checks before opening.
#include <gtest/gtest.h>

#include <fstream>

#include "desktop/url.h"
#include "capture_harness.h"

namespace kelpa {
namespace {

namespace fs = std::filesystem;
using fw::Json;

TEST(UrlParser, SerializesOrGivesTheReason) {
  struct Case {
    std::string input;
    std::string href_or_reason;
  } cases[] = {
      {"https://example.com", "https://example.com/"},
      {"HTTPS://Example.COM/Path/To?Q=A#Frag", "https://example.com/Path/To?Q=A#Frag"},
      {"  \x01https://example.com/a b\n ", "https://example.com/a%20b"},
      {"https://exa\tmple.com/li\nne", "https://example.com/line"},
      {"http://example.com:80/", "http://example.com/"},
      {"https://example.com:443", "https://example.com/"},
      {"http://example.com:8080/x?q=\"v\" 'w'#f g", "http://example.com:8080/x?q=%22v%22%20%27w%27#f%20g"},
      {"http://user:pa ss@example.com/", "http://user:pa%20ss@example.com/"},
      {"http:example.com", "http://example.com/"},
      {"http:\\\\example.com\\a\\b", "http://example.com/a/b"},
      {"http://example.com/a/./b/../c/%2e%2E/d", "http://example.com/a/d"},
      {"http://example.com/ü?ü#ü", "http://example.com/%C3%BC?%C3%BC#%C3%BC"},
      {"https://пример.рф/", "https://xn--e1afmkfd.xn--p1ai/"},
      {"http://ПРИМЕР.рф", "http://xn--e1afmkfd.xn--p1ai/"},
      {"http://0x7f.1/", "http://127.0.0.1/"},
      {"http://192.168.0.1.", "http://192.168.0.1/"},
      {"http://[::1]:8080/", "http://[::1]:8080/"},
      {"http://[2001:DB8:0:0:1:0:0:1]/", "http://[2001:db8::1:0:0:1]/"},
      {"http://[::ffff:192.0.2.1]/", "http://[::ffff:c000:201]/"},
      {"mailto:someone@example.com", "mailto:someone@example.com"},
      {"javascript:alert(1)", "javascript:alert(1)"},
      {"file:///etc/passwd", "file:///etc/passwd"},
      // Failures, with the parser's reasons.
      {"example.com", "relative URL without a base"},
      {"//example.com/x", "relative URL without a base"},
      {"", "relative URL without a base"},
      {"1http://x", "relative URL without a base"},
      {"http://", "empty host"},
      {"https:///path", "https://path/"},  // slashes after a special scheme do not count
      {"https://:443/", "empty host"},
      {"http://user@/", "empty host"},
      {"http://example.com:65536/", "invalid port number"},
      {"http://example.com:12a/", "invalid port number"},
      {"http://1.2.3.256/", "invalid IPv4 address"},
      {"http://1.2.3.4.5/", "invalid IPv4 address"},
      {"http://[1:2:3]/", "invalid IPv6 address"},
      {"http://[::1/", "invalid IPv6 address"},
      {"http://[::1::2]/", "invalid IPv6 address"},
      {"http://exa mple.com/", "invalid domain character"},
      {"http://exa%25mple.com/", "invalid domain character"},
      {"http://a<b/", "invalid domain character"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_url(c.input);
    const std::string got = parsed ? parsed->href : parsed.error();
    EXPECT_EQ(got, c.href_or_reason) << "[" << c.input << "]";
  }
}

// International domain names go through the standard's domain-to-ASCII (UTS #46, nontransitional,
// joiner and bidirectional rules checked, hyphen and length rules not).
TEST(UrlParser, InternationalDomainNames) {
  const std::string invalid = "invalid international domain name";
  struct Case {
    std::string host;
    std::string ascii_or_reason;
  } cases[] = {
      {"\u00fc.com", "xn--tda.com"},
      {"\u00dc.COM", "xn--tda.com"},
      {"xn--TDA.com", "xn--tda.com"},
      {"fa\u00df.de", "xn--fa-hia.de"},  // ß stays (no transitional mapping)
      {"\u2603.net", "xn--n3h.net"},
      {"xn--n3h.net", "xn--n3h.net"},
      {"\U0001f4a9.la", "xn--ls8h.la"},
      {"\u0915\u094d\u200d\u0937.in", "xn--11b2ezcw70k.in"},  // a joiner after a virama is allowed
      {"\u05d0\u05d1.com", "xn--4dbc.com"},
      {"\u00fc.com.", "xn--tda.com."},  // the trailing dot is kept
      {"-x.\u00fc.com", "-x.xn--tda.com"},
      {"ab--c.\u00fc.com", "ab--c.xn--tda.com"},
      {"a_b.\u00fc.com", "a_b.xn--tda.com"},
      {"\uff41\uff42\uff43.\u00fc", "abc.xn--tda"},                                   // full-width letters are mapped
      {"a\u3002b.\u00fc", "a.b.xn--tda"},                                             // so is the ideographic full stop
      {"a\u00adb.\u00fc", "ab.xn--tda"},                                              // a soft hyphen is dropped
      {std::string(70, 'a') + ".\u00fc.com", std::string(70, 'a') + ".xn--tda.com"},  // no DNS lengths
      {"a\u200db.com", invalid},  // a zero-width joiner inside a label
      {"\u200d.com", invalid},
      {"a\u200cb.com", invalid},
      {"xn--a.com", invalid},  // Punycode that decodes to a control character
      {"xn--", invalid},
      {"xn--.com", invalid},
      {"\u00fc.xn--", invalid},
      {"xn--ascii.com", invalid},  // Punycode of nothing but ASCII
      {"xn--a-.com", invalid},
      {"xn--zz.com", invalid},
      {"xn--1ug.com", invalid},  // the joiner again, as Punycode
      {"a\u0661.com", invalid},  // breaks the bidirectional rule
      {"\xff.com", invalid},     // not UTF-8
  };
  for (const auto& c : cases) {
    auto parsed = parse_url("http://" + c.host + "/");
    const std::string got = parsed ? parsed->host : parsed.error();
    EXPECT_EQ(got, c.ascii_or_reason) << "[" << c.host << "]";
  }
}

TEST(UrlParser, SchemeHostAndPort) {
  const Url u = parse_url("HtTp://Sub.Example.org:81/x").value();
  EXPECT_EQ(u.scheme, "http");
  EXPECT_EQ(u.host, "sub.example.org");
  EXPECT_EQ(u.port, 81u);
}

class FailingOpener : public fw::Opener {
 public:
  void open_url(const std::string&) override { throw fw::CommandError("open: no handler for the scheme"); }
  void open_path(const std::string&) override { throw fw::CommandError("open: no file manager"); }
};

class LinkPlatform : public fwtest::FakePlatform {
 public:
  fw::Opener* opener() override { return failing ? &failing_opener : FakePlatform::opener(); }
  bool failing = false;
  FailingOpener failing_opener;
};

class LinkCommands : public captest::CommandTest {
 protected:
  std::unique_ptr<fwtest::FakePlatform> make_platform() override {
    auto p = std::make_unique<LinkPlatform>();
    link_platform_ = p.get();
    return p;
  }
  const std::vector<std::string>& urls() { return platform_->opener_backend.urls; }
  const std::vector<std::string>& paths() { return platform_->opener_backend.paths; }
  LinkPlatform* link_platform_ = nullptr;
};

TEST_F(LinkCommands, OpenExternalHandsOverOnlyParsedWebLinks) {
  struct Case {
    std::string url;
    Json answer;
    std::optional<std::string> opened;
  } cases[] = {
      {" HTTPS://Example.com/a b\t", ok(nullptr), "https://example.com/a%20b"},
      {"http://example.com/path?q=1#top", ok(nullptr), "http://example.com/path?q=1#top"},
      {"mailto:a@example.com", err("refusing to open non-http(s) URL scheme: mailto"), std::nullopt},
      {"file:///etc/passwd", err("refusing to open non-http(s) URL scheme: file"), std::nullopt},
      {"JavaScript:alert(1)", err("refusing to open non-http(s) URL scheme: javascript"), std::nullopt},
      {"example.com", err("invalid url: relative URL without a base"), std::nullopt},
      {"https://", err("invalid url: empty host"), std::nullopt},
  };
  for (const auto& c : cases) {
    const std::size_t before = urls().size();
    EXPECT_EQ(call("open_external", Json{{"url", c.url}}), c.answer) << c.url;
    if (c.opened) {
      ASSERT_EQ(urls().size(), before + 1);
      EXPECT_EQ(urls().back(), *c.opened);
    } else {
      EXPECT_EQ(urls().size(), before) << c.url;
    }
  }
  link_platform_->failing = true;
  EXPECT_EQ(call("open_external", Json{{"url", "https://example.com"}}), err("open: no handler for the scheme"));
}

TEST_F(LinkCommands, OpenFolderCreatesThenOpens) {
  EXPECT_EQ(call("open_folder", Json{{"path", "~/new/deeper"}}), ok(nullptr));
  EXPECT_TRUE(fs::is_directory(home() / "new" / "deeper"));
  ASSERT_EQ(paths().size(), 1u);
  EXPECT_EQ(paths().back(), (home() / "new" / "deeper").string());

  EXPECT_EQ(call("open_folder", Json{{"path", (home() / "new").string()}}), ok(nullptr));
  EXPECT_EQ(paths().back(), (home() / "new").string());

  std::ofstream(home() / "a-file") << "x";
  Json r = call("open_folder", Json{{"path", (home() / "a-file").string()}});
  EXPECT_EQ(r["error"].get<std::string>().rfind("mkdir: ", 0), 0u) << r;
  r = call("open_folder", Json{{"path", (home() / "a-file" / "below").string()}});
  EXPECT_EQ(r["error"].get<std::string>().rfind("mkdir: ", 0), 0u) << r;

  // A relative path is refused before anything is created.
  EXPECT_EQ(call("open_folder", Json{{"path", "relative/folder"}}),
            err("open_folder needs an absolute path: relative/folder"));
  EXPECT_EQ(call("open_folder", Json{{"path", "~user/x"}}), err("open_folder needs an absolute path: ~user/x"));
  EXPECT_FALSE(fs::exists("relative"));
  EXPECT_EQ(paths().size(), 2u);

  // A NUL is refused whole: cut at it, the text would name another folder.
  const std::string cut = (home() / "cut").string() + std::string("\0/rest", 6);
  EXPECT_EQ(call("open_folder", Json{{"path", cut}}),
            err("open_folder refuses a path with a NUL character: \"" + (home() / "cut").string() + "\\0/rest\""));
  EXPECT_FALSE(fs::exists(home() / "cut"));
  EXPECT_EQ(paths().size(), 2u);

  link_platform_->failing = true;
  EXPECT_EQ(call("open_folder", Json{{"path", home().string()}}), err("open: no file manager"));
}

}  // namespace
}  // namespace kelpa
