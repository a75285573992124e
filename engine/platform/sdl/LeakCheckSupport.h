#pragma once

namespace eng {

// True in builds with AddressSanitizer, where shared libraries stay loaded
// until the process ends and the sanitizer's defaults suit the leak check
// (see LeakCheckSupport.cpp). The platform logs it at start-up.
bool librariesStayLoadedForLeakChecks();

}  // namespace eng
