#pragma once
// VACUUM INTO writes a new database file under a name the statement gives. SQLite resolves every
// symbolic link in a name before it opens the file, so a link planted at an allowed name, even
// after the authorizer looked at it, would send a copy of the whole database wherever the link
// points. The connections therefore open their files through a VFS that, for the one output name
// the authorizer allowed on the calling thread, resolves only the folders of the name and keeps
// its last component as it is; SQLite opens that without following a link, so a link there is
// refused rather than written through. Every other file is named as the default VFS names it.
#include <string>

namespace kelpa::fw::sql {

// The name of that VFS, registered (as a wrapper of the default one) on first use.
const char* guarded_vfs_name();

// The output name the authorizer allowed for the VACUUM INTO now running on this thread; empty
// clears it.
void allow_vacuum_output(std::string target);

}  // namespace kelpa::fw::sql
