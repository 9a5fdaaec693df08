#pragma once
// The file service: "fs.exists", "fs.mkdir", "fs.read_dir", "fs.remove", "fs.read_file",
// "fs.write_file" and "fs.rename". Every path must be absolute and inside the application's file
// scopes, checked before the disk is touched. File contents travel as base64 text. The commands
// run on the worker pool.
#include <memory>

#include "framework/core/app.h"

namespace kelpa::fw {

std::unique_ptr<Service> make_fs_service();

}  // namespace kelpa::fw
