// What the desktop host program sets up before it plays, so that memory
// stays level through an afternoon of play. Only the host program (and the
// measurement that stands in for it) uses this; the game library never
// changes process-wide allocator settings: inside a JVM host they belong to
// the JVM.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "desktop/Options.h"

namespace desk {

// glibc raises its mmap threshold each time a large block that came from
// mmap is freed. After the first full-screen pictures and render targets go,
// pixel buffers of that size come from the brk heap instead, and the holes
// they leave between smaller live blocks are never given back: resident
// memory then climbs for as long as a child plays. A fixed threshold keeps
// every large buffer in its own mapping, returned whole when freed. This is
// glibc's own starting value, which its raising would otherwise take up to
// 32 MB.
constexpr int kHostMmapThreshold = 128 * 1024;

inline bool fixHostAllocator() {
#if defined(__GLIBC__)
    return mallopt(M_MMAP_THRESHOLD, kHostMmapThreshold) == 1;
#else
    return true;
#endif
}

// Nobody reads the frame figures of a run without a report, and an
// afternoon of them is megabytes.
inline DriverOptions hostProgramOptions(DriverOptions options) {
    options.keepFrameSamples = !options.reportPath.empty();
    return options;
}

}  // namespace desk
