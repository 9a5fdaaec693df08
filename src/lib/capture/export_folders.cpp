#include "capture/export_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <vector>

#include "capture/capture_text.h"
#include "capture/path_args.h"
#include "framework/core/atomic_file.h"
#include "data/data_dir.h"
#include "framework/core/error.h"
#include "framework/core/xdg.h"

namespace fs = std::filesystem;

namespace kelpa {
namespace {

constexpr std::string_view kStagedExportSuffix = ".export.png";

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool blank(const std::optional<std::string>& text) { return !text || trim_unicode_space(*text).empty(); }

// Components of a path text; an absolute path starts with the empty component.
std::vector<std::string> components(const std::string& text) {
  std::vector<std::string> parts;
  if (!text.empty() && is_separator(text.front())) parts.emplace_back();
  std::string part;
  auto flush = [&] {
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
  };
  for (char c : text) {
    if (is_separator(c)) {
      flush();
    } else {
      part += c;
    }
  }
  flush();
  return parts;
}

bool too_long(const std::string& path_text) { return path_text.size() > kMaxPathBytes; }
bool too_long(const std::optional<std::string>& path_text) { return path_text && too_long(*path_text); }

std::string too_long_text(const char* what, std::size_t size, std::size_t limit) {
  return std::string(what) + " is too long: " + std::to_string(size) + " bytes, at most " + std::to_string(limit);
}

// Where the walk up a folder's parents may start without changing where it ends: no folder has a
// path longer than kMaxPathBytes, so the walk passes over such parents (one text copy each) to the
// longest parent that may be a folder; with none that short it ends at the topmost one, which has
// no parent.
fs::path shortest_walk_start(const fs::path& start) {
  const std::string& text = start.native();
  if (!too_long(text)) return start;
  const std::size_t cut = text.find_last_of('/', kMaxPathBytes);
  if (cut == std::string::npos) return fs::path(text.substr(0, text.find('/')));
  return fs::path(text.substr(0, cut == 0 ? 1 : cut));
}

// The questions below never fail; a path holding a NUL names no file the system could find (cut
// at the NUL it would name another), so it counts as missing. Neither does a longer path than any
// the system takes, and resolving it would walk every one of its components.
std::optional<fs::path> canonical_or_none(const fs::path& p) {
  if (has_nul(p.native()) || too_long(p.native())) return std::nullopt;
  std::error_code ec;
  fs::path c = fs::canonical(p, ec);
  if (ec) return std::nullopt;
  return c;
}

bool existing_folder(const fs::path& p) {
  std::error_code ec;
  return !has_nul(p.native()) && fs::is_directory(p, ec);
}

bool existing_file(const fs::path& p) {
  std::error_code ec;
  return !has_nul(p.native()) && fs::is_regular_file(p, ec);
}

[[noreturn]] void fail(const std::string& text) { throw fw::CommandError(text); }

std::string message(const std::error_code& ec) { return ec.message(); }

// Creates the folder and its parents; an existing file of that name is an error.
std::error_code make_folder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return ec;
  if (!fs::is_directory(folder, ec)) return std::make_error_code(std::errc::not_a_directory);
  return {};
}

}  // namespace

fs::path expand_tilde(const std::string& path) {
  if (path.empty() || path[0] != '~' || (path.size() > 1 && !is_separator(path[1]))) return fs::path(path);
  auto home = fw::xdg::home();
  if (!home) return fs::path(path);
  std::size_t rest = 1;
  while (rest < path.size() && is_separator(path[rest])) ++rest;
  if (rest >= path.size()) return *home;
  return *home / path.substr(rest);
}

fs::path default_screenshots_dir() {
  if (auto pictures = fw::xdg::pictures()) return *pictures / "Screenshots";
  if (auto home = fw::xdg::home()) return *home / "Pictures" / "Screenshots";
  return fs::path(".") / "Screenshots";
}

fs::path resolve_export_dir(const std::optional<std::string>& output_dir) {
  if (blank(output_dir)) return default_screenshots_dir();
  return expand_tilde(*output_dir);
}

fw::Result<void> check_export_file_name(const std::string& name) {
  if (name.size() > kMaxFileNameBytes) {
    return fw::Failure{too_long_text("export file name", name.size(), kMaxFileNameBytes)};
  }
  const std::string_view trimmed = trim_unicode_space(name);
  if (trimmed.empty()) return fw::Failure{"empty export file name"};
  if (trimmed == "." || trimmed == "..") return fw::Failure{"invalid export file name: " + name};
  // Quoted with its escapes: the name must reach the message whole, not cut at the NUL.
  if (has_nul(name)) return fw::Failure{"export file name must not contain a NUL character: " + quote_literal(name)};
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
    return fw::Failure{"export file name must not contain a path separator: " + name};
  }
  return {};
}

bool same_path_components(const fs::path& a, const fs::path& b) {
  return components(a.string()) == components(b.string());
}

bool inside_folder(const fs::path& path, const fs::path& folder) {
  if (has_nul(path.native()) || has_nul(folder.native())) return false;  // cut short, it names another file
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) return false;
  const fs::path f = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return false;
  const auto pc = components(p.string()), fc = components(f.string());
  if (pc.size() <= fc.size()) return false;
  for (std::size_t i = 0; i < fc.size(); ++i) {
    if (pc[i] != fc[i]) return false;
  }
  return true;
}

fw::Result<void> check_staged_export(const fs::path& drawings_dir, const std::string& src_path) {
  if (!inside_folder(src_path, drawings_dir)) {
    return fw::Failure{"refusing to export a file from outside the drawings folder: " + src_path};
  }
  const std::string refusal = "refusing to export a file that is not a staged export: " + src_path;
  // "{id}.export.png", directly in the drawings folder: never a backdrop, a thumbnail, a draft or
  // a quarantined copy, which the copy would consume.
  const fs::path src(src_path);
  const std::string name = src.filename().string();
  if (name.size() <= kStagedExportSuffix.size() ||
      name.compare(name.size() - kStagedExportSuffix.size(), kStagedExportSuffix.size(), kStagedExportSuffix) != 0) {
    return fw::Failure{refusal};
  }
  auto parent = canonical_or_none(src.parent_path());
  auto drawings = canonical_or_none(drawings_dir);
  if (!parent || !drawings || *parent != *drawings) return fw::Failure{refusal};
  // A link of that name is not a staged file, whatever it leads to. A missing file is left to the
  // open, which names the error.
  struct stat st {};
  if (::lstat(src_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fw::Failure{refusal};
  return {};
}

std::optional<std::string> save_drawing_export(const fs::path& drawings_dir, const std::string& src_path,
                                               const std::optional<std::string>& output_dir,
                                               const std::string& file_name, bool overwrite) {
  check_export_file_name(file_name).value();
  if (too_long(output_dir)) fail(too_long_text("export folder path", output_dir->size(), kMaxPathBytes));
  if (too_long(src_path)) fail(too_long_text("staged file path", src_path.size(), kMaxPathBytes));
  refuse_nul("save_drawing_export", src_path);
  if (output_dir) refuse_nul("save_drawing_export", *output_dir);
  // The staged file is deleted after the copy, so only the program's own staged exports are
  // taken: never a file elsewhere that a page names, nor another file of the drawings folder.
  check_staged_export(drawings_dir, src_path).value();
  const fs::path folder = resolve_export_dir(output_dir);
  require_absolute_folder("save_drawing_export", folder, blank(output_dir) ? path_text(folder) : *output_dir);
  if (auto ec = make_folder(folder)) fail("mkdir " + path_text(folder) + ": " + message(ec));
  const fs::path target = folder / file_name;
  const std::string target_text = path_text(target);

  // No link is followed at the last step, and nothing but a regular file is read (a pipe would
  // block the copy).
  int src = ::open(src_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (src < 0) {
    const std::string error = std::error_code(errno, std::generic_category()).message();
    if (overwrite) fail("copy to " + target_text + ": " + error);
    fail("open " + src_path + ": " + error);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{src};
  struct stat source {};
  if (::fstat(src, &source) != 0 || !S_ISREG(source.st_mode)) {
    fail("refusing to export a file that is not a staged export: " + src_path);
  }

  // Replacing the staged file with its own copy and then deleting it would lose the export.
  if (overwrite) {
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0 && existing.st_dev == source.st_dev &&
        existing.st_ino == source.st_ino) {
      fail("refusing to export a staged file onto itself: " + target_text);
    }
  }

  std::optional<fw::AtomicFile> temp;
  try {
    fw::AtomicFileOptions options;
    options.replace = overwrite;
    temp.emplace(target, options);
  } catch (const std::system_error& e) {
    fail((overwrite ? "copy to " : "create ") + target_text + ": " + e.code().message());
  }
  try {
    temp->copy_from(src);
    if (!temp->commit()) return std::nullopt;  // the name is taken: the existing file and the staged file stay
  } catch (const std::system_error& e) {
    fail("copy to " + target_text + ": " + e.code().message());
  }
  // Only the file that was copied is deleted, not whatever took its name meanwhile.
  struct stat now {};
  if (::lstat(src_path.c_str(), &now) == 0 && now.st_dev == source.st_dev && now.st_ino == source.st_ino) {
    ::unlink(src_path.c_str());
  }
  return target_text;
}

bool screenshot_export_exists(const std::optional<std::string>& output_dir, const std::string& file_name) {
  if (!check_export_file_name(file_name) || too_long(output_dir)) return false;
  return existing_file(resolve_export_dir(output_dir) / file_name);
}

bool export_dir_matches(const std::optional<std::string>& output_dir, const std::string& dir) {
  const fs::path a = resolve_export_dir(output_dir);
  const fs::path b = expand_tilde(dir);
  auto ca = canonical_or_none(a), cb = canonical_or_none(b);
  if (ca && cb) return same_path_components(*ca, *cb);
  return same_path_components(a, b);
}

std::string export_dialog_default_path(const std::optional<std::string>& output_dir,
                                       const std::optional<std::string>& last_dir, const std::string& file_name) {
  fs::path chosen;
  if (!blank(last_dir) && !too_long(last_dir) && existing_folder(expand_tilde(*last_dir))) {
    chosen = expand_tilde(*last_dir);
  } else {
    chosen = shortest_walk_start(resolve_export_dir(output_dir));
    while (!existing_folder(chosen)) {
      fs::path parent = chosen.parent_path();
      if (parent.empty() || parent == chosen) break;
      chosen = parent;
    }
  }
  if (!check_export_file_name(file_name)) return file_name;
  return path_text(chosen / file_name);
}

}  // namespace kelpa
