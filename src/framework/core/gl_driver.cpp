/*
 * Matches the whole name, case included; any other name gives false.
 */
#include "gl_driver.h"

namespace kelpa::fw {

bool software_gl_driver(std::string_view name) { return name == "swrast" || name == "kms_swrast"; }

}  // namespace kelpa::fw
