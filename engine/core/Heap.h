#pragma once

namespace ls {

// The process heap's settings and housekeeping for a long-running game (glibc; nothing elsewhere).
struct Heap {
    // Blocks of 64 KiB and more get pages of their own, handed back to the system when freed. glibc's
    // default raises that threshold to the largest such block freed so far (a scene unload frees many),
    // after which big blocks are carved from the heap among small ones, and each restarted play left
    // megabytes of it resident that the next play only partly reused. Once per process.
    static void ConfigureOnce();
    // Hands the free pages inside the heap back to the system: after a scene's objects were freed all
    // over it, or a long session's resident memory keeps every scene's high-water mark.
    static void ReturnFreePages();
};

}  // namespace ls
