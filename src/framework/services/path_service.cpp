/*
 * Serves path questions by joining three sources: the application's known folders, the process
 * environment and the text functions of posix_path. Folder lookups go from a name to a base folder
 * and then optionally to a path below it; the other commands pass their arguments straight to
 * posix_path. Path results are text, and no command tests whether the path exists.
 */
#include "path_service.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "framework/core/xdg.h"
#include "posix_path.h"

namespace kelpa::fw {
namespace {

using OptionalPath = std::optional<std::filesystem::path>;

// A relative or empty TMPDIR is ignored, so the answer is absolute in both cases.
OptionalPath temp_folder() {
  if (const char* v = std::getenv("TMPDIR"); v && *v == '/') return std::filesystem::path(v);
  return std::filesystem::path("/tmp");
}

// An empty result means the name is known but has no folder on this system; an unknown name throws
// instead. The caller words the two errors differently.
OptionalPath base_directory(const Application& app, const std::string& name) {
  const AppPaths& paths = app.paths();
  // AppData and AppLocalData are one folder here: the platform has no roaming profile.
  if (name == "AppLocalData" || name == "AppData") return paths.app_local_data;
  if (name == "AppConfig") return paths.app_config;
  if (name == "AppLog") return paths.app_log;
  if (name == "AppCache") {
    auto cache = xdg::cache_home();
    // The cache root is shared between applications, so the identifier is appended to it.
    return cache ? OptionalPath(*cache / app.manifest().identity.identifier) : std::nullopt;
  }
  if (name == "Picture") return paths.picture;
  if (name == "Home") return paths.home;
  if (name == "Temp") return temp_folder();
  throw CommandError("unknown base directory: " + name);
}

Json resolve_directory(Call& call) {
  Args args = call.args();
  const std::string directory = args.text("directory");
  const std::optional<std::string> sub = args.optional_text("path");
  OptionalPath base = base_directory(call.app, directory);
  if (!base) throw CommandError("base directory " + directory + " is not known on this system");
  // Normalised, without a trailing slash: "/home/u/" answers as "/home/u".
  std::string out = posix_path::resolve({base->string()}, "/");
  if (sub && !sub->empty()) {
    if (posix_path::is_absolute(*sub)) throw CommandError("path must be relative to the base directory: " + *sub);
    // Normalising first brings a climb to the front, where one test finds it: "a/../../b" becomes
    // "../b" and is refused, "a/../b" becomes "b" and passes. A name such as "..x" is allowed,
    // because only ".." alone or followed by a slash climbs.
    const std::string rel = posix_path::normalize(*sub);
    if (rel == ".." || rel.rfind("../", 0) == 0) {
      throw CommandError("path leaves the base directory: " + *sub);
    }
    // join normalises again, so a sub-path of "." answers with the base itself, while a trailing
    // slash on the sub-path is kept.
    out = posix_path::join({out, rel});
  }
  return out;
}

// Names the index of the first entry that is not a string; an empty array gives an empty list.
std::vector<std::string> text_list(const Args& args, std::string_view key) {
  Json list = args.list(key);
  std::vector<std::string> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string()) {
      args.fail(key,
                "expected an array of strings, found " + Args::describe(list[i]) + " at index " + std::to_string(i));
    }
    out.push_back(list[i].get<std::string>());
  }
  return out;
}

// The current folder may have been deleted; the error code overload then yields "/" instead of an
// exception, so path.resolve still gets an absolute start.
std::string working_folder() {
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  return ec ? std::string("/") : cwd.string();
}

class PathService final : public Service {
 public:
  std::string name() const override { return "path"; }
  void register_commands(CommandTable& table) override {
    table.sync("path.resolve_directory", resolve_directory);
    table.sync("path.join", [](Call& c) -> Json { return posix_path::join(text_list(c.args(), "paths")); });
    table.sync("path.resolve",
               [](Call& c) -> Json { return posix_path::resolve(text_list(c.args(), "paths"), working_folder()); });
    table.sync("path.normalize", [](Call& c) -> Json { return posix_path::normalize(c.args().text("path")); });
    table.sync("path.dirname", [](Call& c) -> Json { return posix_path::dirname(c.args().text("path")); });
    table.sync("path.basename", [](Call& c) -> Json {
      Args args = c.args();
      // A missing "ext" becomes an empty suffix, which removes nothing.
      return posix_path::basename(args.text("path"), args.optional_text("ext").value_or(""));
    });
    table.sync("path.extname", [](Call& c) -> Json { return posix_path::extname(c.args().text("path")); });
    table.sync("path.is_absolute", [](Call& c) -> Json { return posix_path::is_absolute(c.args().text("path")); });
  }
};

}  // namespace

std::unique_ptr<Service> make_path_service() { return std::make_unique<PathService>(); }

}  // namespace kelpa::fw
