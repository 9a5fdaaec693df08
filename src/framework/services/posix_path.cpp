#include "posix_path.h"

namespace kelpa::fw::posix_path {
namespace {

// Resolves "." and ".." between the components; ".." that climbs above the start is kept only
// for relative paths.
std::string collapse(std::string_view path, bool keep_leading_up) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i <= path.size()) {
    std::size_t slash = path.find('/', i);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view part = path.substr(i, slash - i);
    i = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (keep_leading_up) {
        parts.push_back(part);
      }
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k) out += '/';
    out += parts[k];
  }
  return out;
}

// The last component without trailing slashes: [start, end) in `path`; end == 0 when the path
// holds no component.
void last_component(std::string_view path, std::size_t& start, std::size_t& end) {
  end = path.size();
  while (end > 0 && path[end - 1] == '/') --end;
  start = end;
  while (start > 0 && path[start - 1] != '/') --start;
}

}  // namespace

bool is_absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string normalize(std::string_view path) {
  if (path.empty()) return ".";
  const bool absolute = is_absolute(path);
  const bool trailing = path.back() == '/';
  std::string out = collapse(path, !absolute);
  if (out.empty()) {
    if (absolute) return "/";
    return trailing ? "./" : ".";
  }
  if (trailing) out += '/';
  return absolute ? "/" + out : out;
}

std::string join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const auto& p : parts) {
    if (p.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += p;
  }
  return joined.empty() ? "." : normalize(joined);
}

std::string resolve(const std::vector<std::string>& parts, std::string_view working_folder) {
  std::string resolved;
  bool absolute = false;
  for (std::size_t i = parts.size(); i-- > 0 && !absolute;) {
    const std::string& p = parts[i];
    if (p.empty()) continue;
    resolved = resolved.empty() ? p : p + "/" + resolved;
    absolute = is_absolute(p);
  }
  if (!absolute && !working_folder.empty()) {
    resolved = resolved.empty() ? std::string(working_folder) : std::string(working_folder) + "/" + resolved;
    absolute = is_absolute(working_folder);
  }
  std::string out = collapse(resolved, !absolute);
  if (absolute) return "/" + out;
  return out.empty() ? "." : out;
}

std::string dirname(std::string_view path) {
  if (path.empty()) return ".";
  const bool rooted = path.front() == '/';
  // The slash that ends the parent: the first slash left of the last component, with trailing
  // slashes skipped. The leading character is never that slash (it is the root).
  std::size_t end = std::string_view::npos;
  bool in_trailing_slashes = true;
  for (std::size_t i = path.size() - 1; i >= 1; --i) {
    if (path[i] == '/') {
      if (!in_trailing_slashes) {
        end = i;
        break;
      }
    } else {
      in_trailing_slashes = false;
    }
  }
  if (end == std::string_view::npos) return rooted ? "/" : ".";
  if (rooted && end == 1) return "//";
  return std::string(path.substr(0, end));
}

std::string basename(std::string_view path, std::string_view suffix) {
  std::size_t start = 0, end = 0;
  last_component(path, start, end);
  const std::string_view base = path.substr(start, end - start);
  if (suffix.empty() || suffix.size() > path.size()) return std::string(base);
  if (suffix == path) return "";
  if (base.size() >= suffix.size()) {
    if (base.size() > suffix.size() && base.substr(base.size() - suffix.size()) == suffix) {
      return std::string(base.substr(0, base.size() - suffix.size()));
    }
    return std::string(base);
  }
  // A suffix longer than the component that still ends with all of it: the component is kept
  // together with any trailing slashes (Node's answer for this case).
  if (suffix.substr(suffix.size() - base.size()) == base) return std::string(path.substr(start));
  return std::string(base);
}

std::string extname(std::string_view path) {
  std::size_t start = 0, end = 0;
  last_component(path, start, end);
  const std::string_view base = path.substr(start, end - start);
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || base == "..") return "";
  return std::string(base.substr(dot));
}

}  // namespace kelpa::fw::posix_path
