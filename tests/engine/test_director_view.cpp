// The view the director draws into: the exact-fit stretch between window
// pixels and design points, the GL attributes asked for before a surface
// exists, and the one live application object.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/NullGraphicsDevice.h"
#include "engine/run/Application.h"
#include "engine/run/Director.h"
#include "engine/run/GLView.h"

namespace eng {
namespace {

// Checks the mapping between window pixels, with y down from the top, and design points, with y up
// from the bottom, first on a view alone and then through a director that uses one. Each axis has
// its own factor, and sizes of zero or less must not break the mapping. The context attributes and
// the registered application are state shared by the whole process, so those tests leave them as
// they found them. The director is reset around each test.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }
};

TEST_F(ViewTest, WindowPixelsStretchOntoTheDesignEachAxisOnItsOwn) {
    struct Case {
        Size window, design;
        Vec2 pixel, point;
    };
    // x is pixel.x * design width / window width, and y is (window height - pixel.y) * design
    // height / window height. In the last case 150 * 1200 / 600 = 300 and (1000 - 250) * 500 /
    // 1000 = 375.
    const Case cases[] = {
        {{1024, 768}, {1024, 768}, {0, 0}, {0, 768}},
        {{1024, 768}, {1024, 768}, {1024, 768}, {1024, 0}},
        {{1920, 1080}, {1024, 768}, {960, 540}, {512, 384}},
        {{1920, 1080}, {1024, 768}, {192, 108}, {102.4f, 691.2f}},
        // Portrait window, landscape design: the stretch is not uniform.
        {{600, 1000}, {1200, 500}, {150, 250}, {300, 375}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.pixel.x << "," << c.pixel.y << " on " << c.window.width << "x" << c.window.height);
        RefPtr<GLView> view = GLView::create("v", c.window.width, c.window.height);
        view->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::EXACT_FIT);
        const Vec2 p = view->windowToDesign(c.pixel);
        EXPECT_NEAR(p.x, c.point.x, 1e-3f);
        EXPECT_NEAR(p.y, c.point.y, 1e-3f);
        const Vec2 back = view->designToWindow(p);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3f);
    }
}

TEST_F(ViewTest, TheDirectorConvertsThroughItsView) {
    Director* d = Director::getInstance();
    NullGraphicsDevice device(300, 200);
    d->setGraphics(&device, nullptr, nullptr);
    EXPECT_EQ(d->getWinSize(), Size(300, 200)) << "without a view the output is the design";
    EXPECT_EQ(d->convertToGL(Vec2(10, 20)), Vec2(10, 180));

    RefPtr<GLView> view = GLView::create("v", 400, 300);
    view->setDesignResolutionSize(200, 100, ResolutionPolicy::EXACT_FIT);
    d->setOpenGLView(view.get());
    EXPECT_EQ(d->getWinSize(), Size(200, 100));
    EXPECT_EQ(d->getVisibleSize(), Size(200, 100));
    // The view's 400 by 300 window now counts, not the device's 300 by 200: 100 * 200 / 400 = 50
    // and (300 - 30) * 100 / 300 = 90.
    EXPECT_EQ(d->convertToGL(Vec2(100, 30)), Vec2(50, 90));
    EXPECT_EQ(d->convertToUI(Vec2(50, 90)), Vec2(100, 30));
}

TEST_F(ViewTest, BadSizesKeepASafeView) {
    RefPtr<GLView> view = GLView::create("v", 0, -3);
    EXPECT_EQ(view->getFrameSize(), Size(1, 1));
    view->setDesignResolutionSize(640, 480, ResolutionPolicy::EXACT_FIT);
    // A size with a zero in it is ignored as a whole, so the last good one stays.
    view->setDesignResolutionSize(0, 480, ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(640, 480));
    view->setFrameSize(0, 0);
    EXPECT_EQ(view->windowToDesign(Vec2(5, 5)), Vec2(5, 5)) << "no division by a zero window";
}

TEST_F(ViewTest, ContextAttributesAreKeptForTheSurfaceToCome) {
    const GLContextAttrs before = GLView::getGLContextAttrs();
    GLContextAttrs asked;
    asked.depthBits = 16;
    asked.stencilBits = 0;
    asked.multisamplingCount = 4;
    GLView::setGLContextAttrs(asked);
    const GLContextAttrs got = GLView::getGLContextAttrs();
    EXPECT_EQ(got.depthBits, 16);
    EXPECT_EQ(got.stencilBits, 0);
    EXPECT_EQ(got.multisamplingCount, 4);
    // Not set above, so this is the default carried through with the rest.
    EXPECT_EQ(got.redBits, 8);
    // The attributes are static and would otherwise carry over into other tests.
    GLView::setGLContextAttrs(before);
}

// Registration is left to the base class: this one adds no constructor or destructor of its own.
class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST_F(ViewTest, TheApplicationRegistersItselfForItsLifetime) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        TestApp app;
        EXPECT_EQ(Application::getInstance(), &app);
        {
            TestApp second;  // replaces the first, with a log line
            EXPECT_EQ(Application::getInstance(), &second);
        }
        // The registration does not fall back to app, though app is still alive here.
        EXPECT_EQ(Application::getInstance(), nullptr);
    }
    {
        // Held by pointer so that the older object can go first; plain locals are destroyed newest
        // first.
        auto first = std::make_unique<TestApp>();
        TestApp second;
        first.reset();  // an older object going does not clear the live one
        EXPECT_EQ(Application::getInstance(), &second);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

}  // namespace
}  // namespace eng
