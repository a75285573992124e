#pragma once

namespace eng {

// True in builds with AddressSanitizer, where shared libraries stay loaded
// until the process ends (see LeakCheckSupport.cpp). The platform logs it
// at start-up, which also links the support into every program with a window.
bool librariesStayLoadedForLeakChecks();

}  // namespace eng
