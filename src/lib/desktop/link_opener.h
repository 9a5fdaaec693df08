#pragma once
// Folders and web links handed to the desktop's default handlers through the platform's opener
// (GIO's default application for the folder or the URL scheme; never a shell).
#include <string>

namespace kelpa::fw {
class Opener;
}

namespace kelpa {

// Refuses a path holding a NUL, expands "~", refuses a relative path, creates the folder and its
// parents and opens it. Throws CommandError ("mkdir: ...", or the opener's text).
void open_folder(fw::Opener* opener, const std::string& path);

// Parses the text as a URL, accepts only http and https, and opens the parsed form. Throws
// CommandError ("invalid url: ...", "refusing to open non-http(s) URL scheme: ...", or the
// opener's text).
void open_external(fw::Opener* opener, const std::string& url);

}  // namespace kelpa
