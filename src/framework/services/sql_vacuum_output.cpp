/*
 * Registers a copy of SQLite's default VFS that differs only in how it resolves path names. A
 * thread names one output through allow_vacuum_output; when SQLite resolves exactly that string on
 * the same thread, only the folder's links are followed. Other names go to the default VFS.
 */
#include "sql_vacuum_output.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace kelpa::fw::sql {
namespace {

thread_local std::string allowed_output;

sqlite3_vfs* base_vfs = nullptr;
sqlite3_vfs guarded_vfs;

int full_pathname(sqlite3_vfs*, const char* name, int size, char* out) {
  if (allowed_output.empty() || !name || allowed_output != name) {
    return base_vfs->xFullPathname(base_vfs, name, size, out);
  }
  const std::filesystem::path target(name);
  char* folder = ::realpath(target.parent_path().c_str(), nullptr);
  if (!folder) return SQLITE_CANTOPEN;
  std::string full = folder;
  std::free(folder);
  if (full.empty() || full.back() != '/') full += '/';
  // The last component is appended unresolved, so a symbolic link there keeps its own name in the
  // result.
  full += target.filename().string();
  if (full.size() + 1 > static_cast<std::size_t>(size)) return SQLITE_CANTOPEN;
  std::memcpy(out, full.c_str(), full.size() + 1);
  return SQLITE_OK;
}

}  // namespace

const char* guarded_vfs_name() {
  // The static initializer runs once, so repeated calls don't register again.
  static const char* const name = [] {
    base_vfs = sqlite3_vfs_find(nullptr);
    guarded_vfs = *base_vfs;
    guarded_vfs.zName = "kelpa-guarded";
    guarded_vfs.pNext = nullptr;
    guarded_vfs.xFullPathname = full_pathname;
    sqlite3_vfs_register(&guarded_vfs, 0);
    return guarded_vfs.zName;
  }();
  return name;
}

void allow_vacuum_output(std::string target) { allowed_output = std::move(target); }

}  // namespace kelpa::fw::sql
