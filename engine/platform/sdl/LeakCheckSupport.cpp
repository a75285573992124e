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
//
// The leak check's thread tracer also crashed at exit ("Tracer caught signal
// 11") in some programs that had passed, more of them the more threads used
// the GL driver. libLLVM, which llvmpipe loads with dlopen, has thread-local
// variables that glibc keeps in a block it mallocs for each thread. GCC 12's
// sanitizer runtime watches __tls_get_addr to learn where such blocks are,
// and takes a block that starts 16 bytes into a page for one carrying the
// header glibc 2.19 to 2.24 put in front of it: it reads the allocator's own
// chunk header as the block's address and size, and the tracer scans that
// nonsense range and faults. Where the block lands depends on how many small
// allocations came before it (the test, its environment, its paths), so the
// crash moved between tests, runs and machines. The blocks are ordinary heap
// chunks that the thread's own table points at, so the scan still reaches
// what they hold without the watch: sanitizer builds turn it off. A value
// given in ASAN_OPTIONS still wins.

#if defined(__SANITIZE_ADDRESS__)
#define WR_KEEP_LIBRARIES_LOADED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WR_KEEP_LIBRARIES_LOADED 1
#endif
#endif

// Sanitizer builds ask the linker for this symbol in every program that
// links the engine, so that programs without a window get this file too.
extern "C" void wr_leak_check_support() {}

#if defined(WR_KEEP_LIBRARIES_LOADED)
extern "C" int dlclose(void*) { return 0; }

extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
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
