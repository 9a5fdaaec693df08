#pragma once
// Explicit readers for command arguments. Each reader either answers the value or throws a
// CommandError with the framework's "invalid args" text naming the key and the command; a command
// body therefore never runs on an argument it could not read.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "error.h"
#include "invocation.h"
#include "json.h"

namespace kelpa::fw {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

class Args {
 public:
  // Keeps a reference to `args`: it must outlive the reader (temporaries are refused).
  Args(std::string command, const Json& args, bool bytes_payload = false)
      : command_(std::move(command)), args_(args), bytes_payload_(bytes_payload) {}
  Args(std::string command, Json&& args, bool bytes_payload = false) = delete;
  explicit Args(const Invocation& inv) : Args(inv.command, inv.args, inv.bytes_payload) {}

  std::string text(std::string_view key) const;
  bool boolean(std::string_view key) const;
  std::uint32_t u32(std::string_view key) const;
  std::uint64_t u64(std::string_view key) const;
  std::optional<std::string> optional_text(std::string_view key) const;
  std::optional<std::uint64_t> optional_uint(std::string_view key) const;
  std::optional<Rgb> optional_colour(std::string_view key) const;
  Json list(std::string_view key) const;
  // A required value of any JSON kind except null, for records that their owner reads further
  // (fail() reports what is wrong inside it).
  const Json& value(std::string_view key) const;
  // An optional value of any JSON kind: nullptr when absent or null.
  const Json* optional_value(std::string_view key) const;

  [[noreturn]] void fail(std::string_view key, const std::string& reason) const;

  // How a JSON value is named in reasons: `null`, `boolean true`, `integer -1`, ...
  static std::string describe(const Json& value);

 private:
  // nullptr when the key is absent; throws for a bytes payload.
  const Json* find(std::string_view key) const;
  const Json& require(std::string_view key) const;

  std::string command_;
  const Json& args_;
  bool bytes_payload_;
};

}  // namespace kelpa::fw
