/*
 * Sets glibc's threshold for separately mapped blocks and trims free heap memory; elsewhere both
 * functions do nothing.
 */
#include "engine/core/Heap.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ls {

void Heap::ConfigureOnce() {
#ifdef __GLIBC__
    static const bool configured = mallopt(M_MMAP_THRESHOLD, 64 * 1024) == 1;
    (void)configured;
#endif
}

void Heap::ReturnFreePages() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace ls
