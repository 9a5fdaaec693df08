/*
 * Turns each CR or LF into a space, so CR LF gives two.
 */
#include "error.h"

namespace kelpa::fw {

std::string one_line(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace kelpa::fw
