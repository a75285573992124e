// Loses a node on purpose and asks the leak check to find it. In a sanitizer
// build with leak checking on, it must be found: otherwise leaks of ours
// would pass every test unseen (leak_check.cmake).
//   leak_canary             asks for a check now and frees the node after,
//                           so the check at exit has nothing to report; exits
//                           0 exactly when the node was reported
//   leak_canary --at-exit   leaves the node lost, for the check at exit
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/scene/Node.h"

namespace {

constexpr uintptr_t kMask = 0x5a5a5a5a5a5a5a5aull;

// The only trace of the node is its address scrambled, which no scan takes
// for a pointer.
__attribute__((noinline)) uintptr_t loseANode() {
    eng::Node* node = new eng::Node();
    node->init();
    return reinterpret_cast<uintptr_t>(node) ^ kMask;
}

}  // namespace

int main(int argc, char** argv) {
    volatile uintptr_t hidden = loseANode();
    if (argc > 1 && std::strcmp(argv[1], "--at-exit") == 0) {
        std::printf("the node stays lost until exit\n");
        return 0;
    }
    const bool found = __lsan_do_recoverable_leak_check() != 0;
    reinterpret_cast<eng::Node*>(hidden ^ kMask)->release();
    std::printf(found ? "the lost node was reported\n" : "no leak reported: leak checking is off\n");
    return found ? 0 : 1;
}
