/*
 * Answers questions about a node tree by walking child lists, without changing any node. The tree
 * walks recurse once per level and depend on getChildren for their order.
 */
#include "desktop/SceneQuery.h"

#include <vector>

#include "desktop/Json.h"
#include "engine/run/TransitionFade.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace desk {

std::string layerClassOf(const eng::Scene* scene) {
    if (!scene) return "";
    // Direct children alone are searched, and the first that is a Layer or derives from it wins,
    // so a sprite ahead of the layer doesn't hide it.
    for (eng::Node* child : scene->getChildren()) {
        if (dynamic_cast<eng::Layer*>(child)) return child->getTypeName();
    }
    if (!scene->getChildren().empty()) return scene->getChildren().front()->getTypeName();
    return scene->getTypeName();
}

eng::Scene* resolveTransition(eng::Scene* scene) {
    if (auto* fade = dynamic_cast<eng::TransitionFade*>(scene)) return fade->getInScene();
    return scene;
}

void visitTree(eng::Node* node, const std::function<void(eng::Node*)>& visit) {
    if (!node) return;
    visit(node);
    // A copy: a visitor may not change the tree, but children sort lazily.
    const std::vector<eng::Node*> children = node->getChildren();
    for (eng::Node* c : children) visitTree(c, visit);
}

// The longer resource must end in the name with a slash just before it: "ui/play.png" matches
// "play.png" (tail at index 3, slash at 2), while "replay.png" does not.
bool pictureMatches(const std::string& resource, const std::string& name) {
    if (resource == name) return true;
    return resource.size() > name.size() &&
           resource.compare(resource.size() - name.size(), name.size(), name) == 0 &&
           resource[resource.size() - name.size() - 1] == '/';
}

namespace {

// Needs a non-null node; dumpNodeTree checks the root before the recursion starts.
void dumpNode(const eng::Node* n, int depth, std::ostringstream& out) {
    out << std::string(size_t(depth) * 2, ' ') << n->getTypeName();
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(n)) {
        out << " picture=" << (sprite->getResourceName().empty() ? "-" : sprite->getResourceName());
    }
    out << " pos=(" << jsonNumber(n->getPositionX()) << "," << jsonNumber(n->getPositionY()) << ")"
        << " scale=(" << jsonNumber(n->getScaleX()) << "," << jsonNumber(n->getScaleY()) << ")"
        << " opacity=" << int(n->getOpacity()) << " visible=" << (n->isVisible() ? 1 : 0)
        << " z=" << n->getLocalZOrder();
    // A tag of -1 is left out of the line.
    if (n->getTag() != -1) out << " tag=" << n->getTag();
    out << "\n";
    for (const eng::Node* c : n->getChildren()) dumpNode(c, depth + 1, out);
}

}  // namespace

void dumpNodeTree(const eng::Node* root, std::ostringstream& out) {
    if (root) dumpNode(root, 0, out);
}

}  // namespace desk
