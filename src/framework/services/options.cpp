/*
 * Gives typed access to the fields of one JSON record found in a command's arguments. The
 * constructor locates the record, and the typed readers go through value(), which folds a missing
 * record, a missing field and a null into one nullptr. Errors end in Args::fail under the record's
 * key.
 */
#include "options.h"

#include <cmath>

namespace kelpa::fw {

// Keeps a reference to `args`, which must therefore outlive the reader.
OptionsReader::OptionsReader(const Args& args, std::string_view key, bool required) : args_(args), key_(key) {
  record_ = required ? &args.value(key) : args.optional_value(key);
  if (record_ && !record_->is_object()) args_.fail(key_, "expected an object, found " + Args::describe(*record_));
}

const Json* OptionsReader::value(std::string_view field) const {
  if (!record_) return nullptr;
  auto it = record_->find(field);
  if (it == record_->end() || it->is_null()) return nullptr;
  return &*it;
}

// Wraps the field name into the reason, because Args::fail is given the record's key and not the
// field.
void OptionsReader::fail(std::string_view field, std::string_view expected, const Json& found) const {
  args_.fail(key_, "expected `" + std::string(field) + "` to be " + std::string(expected) + ", found " +
                       Args::describe(found));
}

void OptionsReader::fail(const std::string& reason) const { args_.fail(key_, reason); }

std::optional<bool> OptionsReader::boolean(std::string_view field) const {
  const Json* v = value(field);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) fail(field, "a boolean", *v);
  return v->get<bool>();
}

std::optional<std::string> OptionsReader::text(std::string_view field) const {
  const Json* v = value(field);
  if (!v) return std::nullopt;
  if (!v->is_string()) fail(field, "a string", *v);
  return v->get<std::string>();
}

std::string OptionsReader::required_text(std::string_view field) const {
  const Json* v = value(field);
  // An explicit null is reported as missing too, since value() does not tell the two apart.
  if (!v) fail("missing required field `" + std::string(field) + "`");
  if (!v->is_string()) fail(field, "a string", *v);
  return v->get<std::string>();
}

std::optional<double> OptionsReader::number(std::string_view field) const {
  const Json* v = value(field);
  if (!v) return std::nullopt;
  if (!v->is_number()) fail(field, "a number", *v);
  double d = v->get<double>();
  // The kind test alone would let an infinity through to callers that do arithmetic with the
  // result.
  if (!std::isfinite(d)) fail(field, "a finite number", *v);
  return d;
}

}  // namespace kelpa::fw
