#include "desktop/link_opener.h"

#include <filesystem>
#include <system_error>

#include "capture/export_folders.h"
#include "capture/path_args.h"
#include "desktop/url.h"
#include "framework/core/error.h"
#include "framework/core/platform.h"

namespace fs = std::filesystem;

namespace kelpa {
namespace {

fw::Opener& require(fw::Opener* opener) {
  if (!opener) throw fw::CommandError("open: this desktop offers no opener");
  return *opener;
}

}  // namespace

void open_folder(fw::Opener* opener, const std::string& path) {
  refuse_nul("open_folder", path);
  const fs::path folder = expand_tilde(path);
  // A relative path would name a folder below wherever the program happened to start.
  if (!folder.is_absolute()) throw fw::CommandError("open_folder needs an absolute path: " + path);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) throw fw::CommandError("mkdir: " + ec.message());
  require(opener).open_path(folder.string());
}

void open_external(fw::Opener* opener, const std::string& url) {
  auto parsed = parse_url(url);
  if (!parsed) throw fw::CommandError("invalid url: " + parsed.error());
  const Url& u = parsed.value();
  if (u.scheme != "http" && u.scheme != "https") {
    throw fw::CommandError("refusing to open non-http(s) URL scheme: " + u.scheme);
  }
  // The parser's form, not the text as received: no blanks or control characters around it, no
  // line breaks inside, everything percent-encoded that must be.
  require(opener).open_url(u.href);
}

}  // namespace kelpa
