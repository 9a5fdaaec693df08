/*
 * Resolves the folders around the database and readies them at start. prepare_data_dir creates the
 * data folder, has migrate_legacy_db copy a database over from the former folder, and compares the
 * framework's folder with its own; a failed step is logged and the next one still runs. Both
 * folders end in the application identifier, so it must be recorded before a path is asked for.
 */
#include "data/data_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "app/app_identifier.h"
#include "framework/core/atomic_file.h"
#include "framework/core/json.h"
#include "framework/core/log.h"
#include "framework/core/xdg.h"

namespace fs = std::filesystem;

namespace kelpa {
namespace {

constexpr std::string_view kPart = "xdg-data-dir";

// The dereferences rely on stop_process not returning.
fs::path under_identifier(const std::optional<fs::path>& base, const char* no_base_message) {
  if (!base) stop_process(no_base_message);
  auto id = app_identifier();
  if (!id) stop_process("APP_IDENTIFIER is set at the top of run() before any data path is resolved");
  return *base / *id;
}

std::vector<std::string> components(const fs::path& p) {
  std::string text = p.string();
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

}  // namespace

fs::path app_data_dir() { return under_identifier(fw::xdg::data_home(), "no local data directory on this platform"); }

fs::path legacy_data_dir() { return under_identifier(fw::xdg::config_home(), "no config directory on this platform"); }

std::string path_text(const fs::path& path) {
  // Round trip through the JSON writer, which replaces invalid UTF-8 with U+FFFD.
  return fw::Json::parse(fw::dump_json(fw::Json(path.string()))).get<std::string>();
}

std::string resolve_db_url() { return "sqlite:" + path_text(app_data_dir() / kDbFileName); }

fw::Result<bool> migrate_legacy_db(const fs::path& former, const fs::path& data) {
  std::error_code ec;
  const fs::path target = data / kDbFileName;
  // This makes the copy happen once: an entry already named notes.db ends the work, so a database
  // in use is not replaced. symlink_status does not follow links, so a dangling link counts as an
  // entry too.
  if (fs::symlink_status(target, ec).type() != fs::file_type::not_found && !ec) return false;
  const fs::path source = former / kDbFileName;
  ec.clear();
  auto st = fs::status(source, ec);
  // No former database is the normal case on a new installation and no failure; a status that
  // cannot be read is treated the same way.
  if (ec || !fs::exists(st)) return false;
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fw::Failure{std::generic_category().message(errno)};
  // Closes the source on each way out, including the return from the catch block.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{in};
  // Under the name notes.db.tmp, which an interrupted earlier start may have left.
  fw::AtomicFileOptions options;
  options.mode = 0600;
  options.temp_name = std::string(kDbFileName) + ".tmp";
  try {
    fw::AtomicFile copy(target, options);
    copy.copy_from(in);
    copy.commit();
  } catch (const std::system_error& e) {
    return fw::Failure{e.code().message()};
  }
  return true;
}

bool same_folder(const fs::path& a, const fs::path& b) { return components(a) == components(b); }

void prepare_data_dir(const std::optional<fs::path>& framework_dir) {
  const fs::path data = app_data_dir();
  std::error_code ec;
  fs::create_directories(data, ec);
  // The error code is tested and not the return value, because create_directories also returns
  // false when the folder already exists.
  if (ec) {
    fw::log_line(kPart, "failed to create data dir " + path_text(data) + ": " + ec.message());
  }

  const fs::path former = legacy_data_dir();
  const fs::path target = data / kDbFileName;
  // Three outcomes: a failure is logged, true is announced on standard output, and false stays
  // silent.
  auto moved = migrate_legacy_db(former, data);
  if (!moved) {
    fw::log_line(kPart,
                 "legacy notes.db migration FAILED, continuing with " + path_text(target) + ": " + moved.error());
  } else if (moved.value()) {
    std::fprintf(stdout, "[xdg-data-dir] notes.db migrated from %s to %s (legacy file kept)\n",
                 path_text(former).c_str(), path_text(target).c_str());
    std::fflush(stdout);
  }

  // A mismatch is only reported; the database URL keeps using the folder resolved here.
  if (framework_dir && !same_folder(*framework_dir, data)) {
    fw::log_line(kPart, "path drift: resolve_db_url uses " + path_text(data) +
                            ", while the framework's application local data folder is " + path_text(*framework_dir));
  }
}

}  // namespace kelpa
