/*
 * Holds the stream's lock across several small writes, so a line is put together without a buffer
 * of its own.
 */
#include "framework/core/log.h"

#include <cstdio>

namespace kelpa::fw {
namespace {

void put(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

}  // namespace

void log_line(std::string_view part, std::string_view message) noexcept {
  // This lock is recursive, so the fwrite in put can take it again.
  flockfile(stderr);
  put("[");
  put(part);
  put("] ");
  put(message);
  put("\n");
  std::fflush(stderr);
  funlockfile(stderr);
}

void log_line(std::string_view line) noexcept {
  flockfile(stderr);
  put(line);
  put("\n");
  std::fflush(stderr);
  funlockfile(stderr);
}

}  // namespace kelpa::fw
