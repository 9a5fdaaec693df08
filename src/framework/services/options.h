#pragma once
// Reads the fields of a record argument such as `options: {recursive: true}`. A field that is
// absent or null reads as nothing; a field of the wrong kind fails with the framework's
// invalid-args text for the record's key, naming the field.
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/args.h"

namespace kelpa::fw {

class OptionsReader {
 public:
  // The record under `key`. An optional record that is absent or null reads as an empty one.
  OptionsReader(const Args& args, std::string_view key, bool required = false);

  std::optional<bool> boolean(std::string_view field) const;
  std::optional<std::string> text(std::string_view field) const;
  std::string required_text(std::string_view field) const;
  // A finite number.
  std::optional<double> number(std::string_view field) const;
  // Any value but null; nullptr when absent or null.
  const Json* value(std::string_view field) const;

  [[noreturn]] void fail(std::string_view field, std::string_view expected, const Json& found) const;
  [[noreturn]] void fail(const std::string& reason) const;

 private:
  const Args& args_;
  std::string key_;
  const Json* record_ = nullptr;
};

}  // namespace kelpa::fw
