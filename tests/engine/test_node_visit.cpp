// Drawing the tree: what reaches the device and in which order (children
// below zero, the node, the rest; global z across the tree), visibility, and
// opacity that reads back as set and cascades only when asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/NullGraphicsDevice.h"
#include "engine/run/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

class NodeVisit : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        // Must follow the reset, and come before the first render, so that drawing lands in the
        // recording device.
        Director::getInstance()->setGraphics(&device_, nullptr, nullptr);
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    // Runs before the fixture's members are destroyed, so the director lets go of the device while
    // it still exists.
    void TearDown() override { Director::reset(); }

    // A 10x10 solid square whose red channel names it.
    static LayerColor* square(uint8_t id) { return LayerColor::create(Color4B(id, 0, 0, 255), 10, 10); }

    // The red channel of every quad drawn, in order.
    std::vector<int> drawnIds() {
        // Drops what earlier renders recorded, so the result covers this one frame.
        device_.resetRecord();
        Director::getInstance()->render();
        std::vector<int> ids;
        for (const auto& call : device_.drawCalls()) {
            // One draw call may batch several quads of four vertices each. Reading every fourth
            // vertex gives one id per square however they were batched.
            for (size_t v = 0; v < call.vertices.size(); v += 4) ids.push_back(call.vertices[v].r);
        }
        return ids;
    }

    // The output is 100 pixels high, so a design height y appears at pixel row 100 - y.
    NullGraphicsDevice device_{100, 100};
    Scene* scene_ = nullptr;
};

TEST_F(NodeVisit, ChildrenBelowZeroComeFirstThenTheNodeThenTheRest) {
    LayerColor* parent = square(1);
    scene_->addChild(parent);
    parent->addChild(square(2), 3);
    parent->addChild(square(3), -1);
    parent->addChild(square(4), 0);
    parent->addChild(square(5), -5);
    LayerColor* nested = square(6);
    parent->addChild(nested, -1);
    nested->addChild(square(7), 1);
    nested->addChild(square(8), -1);
    // Square 5 at -5 comes first, then 3 and nested 6, both at -1, by arrival. Nested applies the
    // same rule inside itself: 8, 6, 7. Then follow the parent 1, 4 at 0, which does not count as
    // below, and 2 at 3.
    EXPECT_EQ(drawnIds(), (std::vector<int>{5, 3, 8, 6, 7, 1, 4, 2}));
}

TEST_F(NodeVisit, InvisibleNodesHideTheirWholeSubtreeOnly) {
    LayerColor* a = square(1);
    LayerColor* b = square(2);
    scene_->addChild(a);
    scene_->addChild(b);
    a->addChild(square(3));
    b->addChild(square(4));
    a->setVisible(false);
    EXPECT_EQ(drawnIds(), (std::vector<int>{2, 4}));
    a->setVisible(true);
    // Hiding a leaf leaves its parent visible, so 2 is still drawn and just 4 disappears.
    b->getChildren().front()->setVisible(false);
    EXPECT_EQ(drawnIds(), (std::vector<int>{1, 3, 2}));
}

TEST_F(NodeVisit, GlobalZOrderWinsOverTreeOrderAndKeepsTreeOrderWithinALevel) {
    LayerColor* a = square(1);
    LayerColor* b = square(2);
    scene_->addChild(a, 5);
    scene_->addChild(b, 0);
    LayerColor* deep = square(3);
    b->addChild(deep);
    LayerColor* under = square(4);
    a->addChild(under);
    // With equal global z the tree decides: b at 0 with its child, then a at 5 with its child.
    EXPECT_EQ(drawnIds(), (std::vector<int>{2, 3, 1, 4}));
    deep->setGlobalZOrder(1.0f);
    under->setGlobalZOrder(-1.0f);
    // Global -1 draws 4 first and global 1 draws 3 last, each pulled away from its parent. Squares
    // 2 and 1 stay at 0 in tree order.
    EXPECT_EQ(drawnIds(), (std::vector<int>{4, 2, 1, 3}));
}

TEST_F(NodeVisit, EverythingIsDrawnInDesignSpaceOntoTheOutput) {
    LayerColor* s = square(9);
    s->setPosition(20, 30);
    scene_->addChild(s);
    // Called for the render it does; the ids are not needed.
    drawnIds();
    ASSERT_EQ(device_.drawCallCount(), 1);
    const auto& v = device_.drawCalls()[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // Bottom-left corner of the square: design (20, 30) is pixel (20, 100 - 30).
    EXPECT_FLOAT_EQ(v[0].x, 20.0f);
    EXPECT_FLOAT_EQ(v[0].y, 70.0f);
    EXPECT_EQ(device_.clearCount(), 1);
    EXPECT_EQ(device_.lastClearColor(), Color4B::BLACK);
    // After the frame no offscreen target is left bound.
    EXPECT_EQ(device_.currentTarget(), nullptr);
}

// Remembers the opacity it was drawn with.
class OpacityProbe : public Node {
public:
    void draw(VisitContext&, const AffineTransform&, uint8_t displayedOpacity) override {
        drawnWith = displayedOpacity;
    }
    // Outside the range of an opacity, so a probe that was not drawn cannot pass for one drawn
    // with 0.
    int drawnWith = -1;
};

TEST_F(NodeVisit, OpacityCascadesOnlyWhenAsked) {
    // The parent becomes the sole owner, and the returned pointer stays valid while the tree holds
    // the node.
    auto make = [](Node* parent) {
        auto* p = new OpacityProbe();
        parent->addChild(p);
        p->release();
        return p;
    };
    OpacityProbe* parent = make(scene_);
    OpacityProbe* child = make(parent);
    OpacityProbe* grandchild = make(child);
    parent->setOpacity(128);
    child->setOpacity(200);
    grandchild->setOpacity(77);

    struct Case {
        bool parentCascades, childCascades;
        int child, grandchild;
    };
    // The switch on a node decides whether its displayed opacity reaches its children. In the
    // second row the child shows 100, but its own switch is off, so the grandchild keeps 77. In
    // the last row the grandchild is scaled by the child's displayed 100, not by its set 200.
    const Case cases[] = {
        {false, false, 200, 77},
        {true, false, 100, 77},  // 200 * 128 / 255, rounded
        {false, true, 200, 60},  // 77 * 200 / 255
        {true, true, 100, 30},   // 77 * 100 / 255
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "parent " << c.parentCascades << " child " << c.childCascades);
        parent->setCascadeOpacityEnabled(c.parentCascades);
        child->setCascadeOpacityEnabled(c.childCascades);
        drawnIds();
        EXPECT_EQ(parent->drawnWith, 128);
        EXPECT_EQ(child->drawnWith, c.child);
        EXPECT_EQ(grandchild->drawnWith, c.grandchild);
        // What was set reads back untouched.
        EXPECT_EQ(child->getOpacity(), 200);
        EXPECT_EQ(grandchild->getOpacity(), 77);
    }
}

TEST_F(NodeVisit, ALayerColourDrawsItsColourWithItsOpacity) {
    LayerColor* shade = LayerColor::create(Color4B(10, 20, 30, 40), 50, 60);
    EXPECT_EQ(shade->getOpacity(), 40);
    EXPECT_EQ(shade->getColor(), Color3B(10, 20, 30));
    scene_->addChild(shade);
    drawnIds();
    ASSERT_EQ(device_.drawCallCount(), 1);
    const auto& call = device_.drawCalls()[0];
    EXPECT_EQ(call.texture, nullptr);
    EXPECT_EQ(call.blend, BlendMode::Alpha);
    // Vertex 0 is the bottom-left corner and vertex 2 the top-right one: design (50, 60) becomes
    // pixel (50, 100 - 60).
    const DeviceVertex& tr = call.vertices[2];
    // Alpha 40 serves as the layer's opacity and is applied once. Multiplying it in twice would
    // give 40 * 40 / 255, about 6.
    EXPECT_EQ(Color4B(tr.r, tr.g, tr.b, tr.a), Color4B(10, 20, 30, 40));
    EXPECT_FLOAT_EQ(tr.x, 50.0f);
    EXPECT_FLOAT_EQ(tr.y, 40.0f);

    // Fully transparent it draws nothing; the first step of a fade in
    // draws it again.
    shade->setOpacity(0);
    drawnIds();
    EXPECT_EQ(device_.drawCallCount(), 0);
    shade->setOpacity(1);
    drawnIds();
    ASSERT_EQ(device_.drawCallCount(), 1);
    // The cut-off is exactly 0: even 1 of 255 must reach the vertices unchanged.
    EXPECT_EQ(device_.drawCalls()[0].vertices[0].a, 1);
}

}  // namespace
}  // namespace eng
