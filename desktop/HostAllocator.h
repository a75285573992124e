// The desktop host program's allocator settings, applied once at start-up.
//
// glibc raises its mmap threshold each time a large block that came from
// mmap is freed. After the first full-screen pictures and render targets go,
// pixel buffers of that size come from the brk heap instead, and the holes
// they leave between smaller live blocks are never given back: resident
// memory then climbs for as long as a child plays. A fixed threshold keeps
// every large buffer in its own mapping, returned whole when freed.
//
// Only the host program calls this. The game library never changes
// process-wide allocator settings: inside a JVM host they belong to the JVM.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace desk {

// Blocks at or above this size get their own mapping. glibc's own starting
// value, which its dynamic raising would otherwise grow to 32 MB.
constexpr int kHostMmapThreshold = 128 * 1024;

inline bool fixHostAllocator() {
#if defined(__GLIBC__)
    return mallopt(M_MMAP_THRESHOLD, kHostMmapThreshold) == 1;
#else
    return true;
#endif
}

}  // namespace desk
