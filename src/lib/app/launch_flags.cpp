#include "app/launch_flags.h"

#include <algorithm>

namespace kelpa {
namespace {

std::vector<std::string>& args_store() {
  static std::vector<std::string> args;
  return args;
}

}  // namespace

void record_process_args(int argc, char** argv) {
  auto& args = args_store();
  args.clear();
  // Arguments are compared as bytes, so one that is not valid text never stops the scan.
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
}

const std::vector<std::string>& process_args() { return args_store(); }

bool has_flag(const std::vector<std::string>& args, std::string_view flag) {
  return std::any_of(args.begin(), args.end(), [&](const std::string& a) { return a == flag; });
}

bool has_launch_flag(std::string_view flag) { return has_flag(process_args(), flag); }

}  // namespace kelpa
