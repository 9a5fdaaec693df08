#pragma once

namespace kelpa::fw {

// Gives what the allocator keeps of freed memory back to the system. Called after work that freed
// much at once (a large answer sent, the database pool's caches released): the allocator keeps it
// for later use, and the rest of the program's life seldom needs that much again.
void release_freed_memory();

}  // namespace kelpa::fw
