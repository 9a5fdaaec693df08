/*
 * Trims glibc's heap with no padding kept; elsewhere does nothing.
 */
#include "memory.h"

#include <malloc.h>

namespace kelpa::fw {

void release_freed_memory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace kelpa::fw
