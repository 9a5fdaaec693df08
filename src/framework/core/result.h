#pragma once
// What an operation below the command boundary answers: its value, or the one-line text that says
// why there is none. A command body hands a failure on with value(), which throws the boundary's
// CommandError with that text; everything under it passes results along as values.
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "error.h"

namespace kelpa::fw {

// Why an operation failed; converts to a Result of any type. Line breaks become spaces.
struct Failure {
  std::string text;
};

template <class T>
class [[nodiscard]] Result {
 public:
  // Implicit, so a function returns its value or a Failure as it is.
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, one_line(std::move(failure.text))) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // The value; on a failure, throws CommandError with its text.
  T& value() & {
    check();
    return std::get<0>(state_);
  }
  const T& value() const& {
    check();
    return std::get<0>(state_);
  }
  T&& value() && {
    check();
    return std::get<0>(std::move(state_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // The failure's text; empty when there is a value.
  const std::string& error() const { return ok() ? empty_text() : std::get<1>(state_); }
  // The failure, to hand on as another Result's.
  Failure failure() const { return Failure{error()}; }

 private:
  void check() const {
    if (!ok()) throw CommandError(std::get<1>(state_));
  }
  static const std::string& empty_text() {
    static const std::string empty;
    return empty;
  }

  std::variant<T, std::string> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : error_(one_line(std::move(failure.text))) {}

  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }

  // Nothing on success; on a failure, throws CommandError with its text.
  void value() const {
    if (error_) throw CommandError(*error_);
  }

  // The failure's text; empty on success.
  const std::string& error() const {
    static const std::string empty;
    return error_ ? *error_ : empty;
  }
  // The failure, to hand on as another Result's.
  Failure failure() const { return Failure{error()}; }

 private:
  std::optional<std::string> error_;
};

}  // namespace kelpa::fw
