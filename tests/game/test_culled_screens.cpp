// The game's own scenes look the same with culling and without: every scene
// of the route table, a moment into its intro and again later, drawn twice
// from the same state, gives the same picture byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/scene/RenderQueue.h"
#include "game/SceneTable.h"
#include "tests/game/game_test_support.h"

namespace {

namespace fs = std::filesystem;

std::vector<char> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CulledScreens : public gametest::DriverFixture {
protected:
    void TearDown() override {
        eng::RenderQueue::setCullingForAll(true);
        DriverFixture::TearDown();
    }

    // Saves the frame as it stands with culling and without; both must match.
    void expectSamePictures(const std::string& what) {
        const fs::path culled = dataDir_ / (what + "-culled.png");
        const fs::path everything = dataDir_ / (what + "-everything.png");
        eng::RenderQueue::setCullingForAll(true);
        ASSERT_TRUE(driver_->screenshot(culled.string()));
        const eng::DrawTally culledTally = eng::RenderQueue::takeTally();
        eng::RenderQueue::setCullingForAll(false);
        ASSERT_TRUE(driver_->screenshot(everything.string()));
        const eng::DrawTally allTally = eng::RenderQueue::takeTally();
        eng::RenderQueue::setCullingForAll(true);
        const std::vector<char> a = fileBytes(culled), b = fileBytes(everything);
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == b) << what << ": the culled picture differs (" << culled << " against " << everything
                            << ")";
        EXPECT_LE(culledTally.quads, allTally.quads) << what;
    }
};

TEST_F(CulledScreens, EverySceneLooksTheSameWithAndWithoutCulling) {
    int scenes = 0;
    for (SceneId id = 0; id <= kSceneIdLevelMap; ++id) {
        const SceneRoute* route = findSceneRoute(id);
        if (!route || !route->make) continue;
        SCOPED_TRACE(route->className);
        ++scenes;
        startDriver(512, 384, true, [id](desk::DriverOptions& o) {
            if (id != kSceneIdMainScreen) o.startScene = int(id);
        });
        // Into the scene's intro (fades, the story overlay), then later on.
        driver_->step(7.0);
        expectSamePictures(std::string(route->className) + "-7s");
        driver_->step(5.0);
        expectSamePictures(std::string(route->className) + "-12s");
        stopDriver();
    }
    EXPECT_GE(scenes, 2);
}

}  // namespace
