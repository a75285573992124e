// Looking into a scene tree from outside: which screen is running, nodes
// by picture, and a printable tree. The driver's queries and its scene
// history are built on these.
#pragma once

#include <functional>
#include <sstream>
#include <string>

namespace eng {
class Node;
class Scene;
}  // namespace eng

namespace desk {

// The class name of the scene's first layer: the screen a player sees
// ("MainScreen"); the first child's or the scene's own when it has no layer.
std::string layerClassOf(const eng::Scene* scene);
// The incoming scene of a fade, else the scene itself.
eng::Scene* resolveTransition(eng::Scene* scene);
// Depth first, parents before children, in child order.
void visitTree(eng::Node* node, const std::function<void(eng::Node*)>& visit);
// A sprite's resource name matches a picture name when equal or when it ends
// in "/name" (a picture looked up in a folder).
bool pictureMatches(const std::string& resource, const std::string& name);
// One line a node, two spaces of indent per level.
void dumpNodeTree(const eng::Node* root, std::ostringstream& out);

}  // namespace desk
