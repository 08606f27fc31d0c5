#include "LoadingLayer.h"

#include "GamePlayScene.h"
#include "GlobalManager.h"
#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr const char* kPicture = "bg/login_layer_bg.png";
constexpr const char* kTree = "bg/login_layer_bg_tree.png";
}  // namespace

std::vector<std::string> LoadingLayer::getPictureFiles() { return {kPicture, kTree}; }

bool LoadingLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The picture fills the window's width; the tree stands on its bottom edge.
    auto bg = engine::Sprite::create(kPicture);
    float scale = 1;
    if (bg && bg->getContentSize().width > 0) {
        scale = win.width / bg->getContentSize().width;
        bg->setScale(scale);
        bg->setPosition(win.width / 2, win.height / 2);
        addChild(bg.get());
    }
    if (auto tree = engine::Sprite::create(kTree)) {
        tree->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
        tree->setPosition(win.width / 2, 0);
        tree->setScale(scale);
        addChild(tree.get());
    }
    if (!GlobalManager::getInstance()->initialize()) return false;
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([] {
                                           auto scene = GamePlayScene::create();
                                           if (scene)
                                               engine::Director::getInstance()->replaceScene(scene.get());
                                           else
                                               engine::log(
                                                   "LoadingLayer: the play scene could not be created");
                                       })));
    return true;
}

void LoadingLayer::onExit() {
    Layer::onExit();
    // Nothing shows the loading pictures again in this process: they leave the cache (and the device)
    // now rather than staying alive under the map for the rest of the run.
    removeAllChildren();
    for (const std::string& file : getPictureFiles())
        engine::TextureCache::getInstance()->removeTextureIfUnused(file);
}
