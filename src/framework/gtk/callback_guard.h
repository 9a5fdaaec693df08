#pragma once
#include "framework/core/log.h"
// GTK and WebKit call us from C frames: an exception must never unwind through them. Every
// signal handler and idle callback runs its body through one of these guards, which log what was
// thrown and answer a safe value instead.
#include <cstdio>
#include <exception>
#include <utility>

namespace kelpa::fw::gtk {

inline void report_callback_failure(const char* where, const char* what) noexcept {
  try {
    log_line("kelpa", std::string(where) + ": " + (what ? what : "unknown error"));
  } catch (...) {
    log_line("kelpa", where);
  }
}

template <class F>
void guarded(const char* where, F&& body) noexcept {
  try {
    std::forward<F>(body)();
  } catch (const std::exception& e) {
    report_callback_failure(where, e.what());
  } catch (...) {
    report_callback_failure(where, nullptr);
  }
}

template <class R, class F>
R guarded_or(R fallback, const char* where, F&& body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (const std::exception& e) {
    report_callback_failure(where, e.what());
  } catch (...) {
    report_callback_failure(where, nullptr);
  }
  return fallback;
}

}  // namespace kelpa::fw::gtk
