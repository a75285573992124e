#include "engine/platform/sdl/LeakCheckSupport.h"

// LeakSanitizer looks for lost memory when the process exits, after SDL has
// closed the GL libraries it opened and Mesa has closed its driver. Mesa keeps
// its dispatch tables, displays and driver state in those libraries' globals;
// once they are unmapped nothing points at that memory any more, and every
// run with a window reports it as leaked, from frames in no module that a
// suppression could name. In a build with AddressSanitizer, closing a library
// therefore does nothing: the driver's memory stays reachable, and what is
// still reported has really lost its last pointer. The executable's
// definition wins over the C library's for every caller, SDL and Mesa alike.

#if defined(__SANITIZE_ADDRESS__)
#define WR_KEEP_LIBRARIES_LOADED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WR_KEEP_LIBRARIES_LOADED 1
#endif
#endif

#if defined(WR_KEEP_LIBRARIES_LOADED)
extern "C" int dlclose(void*) { return 0; }
#endif

namespace eng {

bool librariesStayLoadedForLeakChecks() {
#if defined(WR_KEEP_LIBRARIES_LOADED)
    return true;
#else
    return false;
#endif
}

}  // namespace eng
