// A headless window with the director drawing one empty scene into it, for
// the tests that read back what was drawn.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/run/Director.h"
#include "engine/run/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace eng {

class HeadlessStage {
protected:
    // Call under ASSERT_NO_FATAL_FAILURE: a platform that does not start
    // fails the test here.
    void openStage(const char* name, int windowW, int windowH, float designW, float designH) {
        Director::reset();
        WindowOptions options;
        options.width = windowW;
        options.height = windowH;
        options.headless = true;
        ASSERT_TRUE(platform_.init(options)) << "headless SDL platform did not start";
        Director* d = Director::getInstance();
        view_ = GLView::create(name, windowW, windowH);
        view_->setDesignResolutionSize(designW, designH, ResolutionPolicy::EXACT_FIT);
        d->setOpenGLView(view_.get());
        d->setGraphics(platform_.device(), platform_.codec(), platform_.fonts());
        scene_ = Scene::create();
        d->runWithScene(scene_);
    }
    // Textures go back to the device before it closes.
    void closeStage() {
        Director::reset();
        view_.reset();
        platform_.shutdown();
    }
    Sprite* spriteOf(const Image& img) {
        Texture* tex = platform_.device()->createTexture(img);
        Sprite* s = Sprite::createWithTexture(tex);
        tex->release();
        return s;
    }

    SdlPlatform platform_;
    RefPtr<GLView> view_;
    Scene* scene_ = nullptr;
};

}  // namespace eng
