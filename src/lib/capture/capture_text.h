#pragma once
// Text forms shared by the capture and export commands: quoted literals for diagnostics, the
// standard-error line, and Unicode whitespace.
#include <filesystem>
#include <string>
#include <string_view>

namespace kelpa {

// In double quotes, with backslashes and double quotes escaped by a backslash and control
// characters written as escapes (\n, \t, \0, \u{1b}, ...).
std::string quote_literal(std::string_view text);
std::string quote_path(const std::filesystem::path& path);

// One diagnostics line on standard error, written in one piece.

// Trims Unicode white space (the White_Space property) at both ends of UTF-8 text; bytes that are
// not UTF-8 count as non-space.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace kelpa
