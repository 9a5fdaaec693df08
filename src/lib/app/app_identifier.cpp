/*
 * Keeps one process-wide string behind a mutex: the first value recorded stays, and readers get a
 * copy, or nullopt before that.
 */
#include "app/app_identifier.h"
#include "framework/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace kelpa {
namespace {

std::mutex g_mutex;
std::optional<std::string> g_identifier;

}  // namespace

bool record_app_identifier(const std::string& identifier) {
  std::lock_guard lock(g_mutex);
  if (g_identifier) return false;
  g_identifier = identifier;
  return true;
}

std::optional<std::string> app_identifier() {
  std::lock_guard lock(g_mutex);
  return g_identifier;
}

// std::exit does not run the destructors of the callers' local objects.
void stop_process(const std::string& message) {
  fw::log_line(message);
  std::exit(1);
}

}  // namespace kelpa
