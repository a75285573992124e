/*
 * Points SDL at GL and EGL libraries that do not exist, starts a headless platform and checks that
 * it draws in software, with one warning for the renderer and one for erase. The variables must be
 * set before init, when SDL looks for those libraries, and they stay set for the rest of the
 * process. The log sink must also be in place before init, or the first warning is missed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace eng {
namespace {

// Without a usable EGL library the GL renderers cannot start; the platform
// must come up on SDL's software renderer, say so once, and keep drawing
// everything except the custom blend modes.
TEST(SdlSoftwareFallback, StartsWithoutGlAndSkipsEraseOnly) {
    setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so", 1);
    setenv("SDL_VIDEO_GL_DRIVER", "/nonexistent/libGL.so", 1);
    std::vector<std::string> warnings;
    // The sink writes to a local vector by reference, so it is removed before that vector goes
    // away. Lines below Warn do not count.
    const int sink = addLogSink([&](LogLevel level, const std::string&, const std::string& line) {
        if (level >= LogLevel::Warn) warnings.push_back(line);
    });
    SdlPlatform platform;
    WindowOptions options;
    options.width = 16;
    options.height = 16;
    options.headless = true;
    ASSERT_TRUE(platform.init(options));
    EXPECT_TRUE(platform.isSoftwareFallback());
    EXPECT_STREQ(platform.name(), "software");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("software"), std::string::npos) << warnings[0];

    SdlGraphicsDevice& device = *platform.device();
    EXPECT_FALSE(device.supportsCustomBlend());
    Texture* target = device.createRenderTarget(4, 4);
    ASSERT_NE(target, nullptr);
    device.setTarget(target);
    const DeviceVertex v[4] = {{0, 0, 255, 255, 255, 255, 0, 0},
                               {4, 0, 255, 255, 255, 255, 1, 0},
                               {4, 4, 255, 255, 255, 255, 1, 1},
                               {0, 4, 255, 255, 255, 255, 0, 1}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    // The second round shows that a repeated erase adds no further warning.
    for (int i = 0; i < 2; ++i) {
        device.clear(Color4B(0, 0, 200, 255));
        device.drawTriangles(nullptr, BlendMode::Erase, v, 4, idx, 6);
        const Image img = device.readPixels();
        ASSERT_TRUE(img.valid());
        EXPECT_EQ(img.rgba[2], 200) << "an erase that cannot be done leaves the canvas alone";
        EXPECT_EQ(img.rgba[3], 255);
    }
    EXPECT_EQ(warnings.size(), 2u) << "one line for the renderer, one for erase, however often it is drawn";
    // White over blue lifts red from 0 to 255, so drawing still works after a skipped erase.
    device.drawTriangles(nullptr, BlendMode::Opaque, v, 4, idx, 6);
    EXPECT_EQ(device.readPixels().rgba[0], 255);
    target->release();
    removeLogSink(sink);
}

}  // namespace
}  // namespace eng
