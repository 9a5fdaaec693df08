#pragma once
// Information about the operating system: "os.platform", "os.os_type", "os.family", "os.arch",
// "os.version", "os.exe_extension" and "os.locale".
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/app.h"

namespace kelpa::fw {

std::unique_ptr<Service> make_os_service();

// The BCP-47 tag of a POSIX locale name ("ru_RU.UTF-8" -> "ru-RU", "sr_RS@latin" -> "sr-Latn-RS");
// nothing for "C", "POSIX" and names that are not of the form language[_territory][.codeset][@modifier].
std::optional<std::string> locale_tag(std::string_view posix_name);

}  // namespace kelpa::fw
