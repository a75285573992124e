// Loses a node on purpose. In a sanitizer build the leak check must report
// it: if it does not, leaks of ours would pass unseen (leak_check.cmake).
#include "engine/scene/Node.h"

int main() {
    eng::Node* lost = new eng::Node();
    return lost->init() ? 0 : 1;
}
