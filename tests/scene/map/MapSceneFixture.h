// Fixture of the map's scene tests: the map layer in a running scene on the null renderer, a HUD layer
// that records what the map asks of it, and touch helpers in design coordinates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../unit/map/MapTestSupport.h"
#include "MapLayer.h"
#include "MapLevelButton.h"
#include "MapLevelWindow.h"
#include "engine/app/Director.h"
#include "engine/render/Renderer.h"

namespace maptest {

/// Stands where the HUD layer goes and records the map's calls.
class RecordingMapHUD : public engine::Layer, public MapHUD {
public:
    ENGINE_CREATE_FUNC(RecordingMapHUD)
    bool init() override {
        if (!Layer::init()) return false;
        setName("UILayer");
        return true;
    }
    void updateRightData(int desert) override {
        calls.push_back("updateRightData " + std::to_string(desert));
    }
    void updateAllRightData() override { calls.push_back("updateAllRightData"); }
    bool createLevOrderTutorial() override {
        calls.push_back("createLevOrderTutorial");
        return false;
    }
    bool createMagicTreeTutorial() override {
        calls.push_back("createMagicTreeTutorial");
        return false;
    }
    void showMapUI() override { calls.push_back("showMapUI"); }
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
    std::vector<std::string> calls;
};

class MapSceneTest : public MapTestBase {
protected:
    void SetUp() override {
        MapTestBase::SetUp();
        renderer_ = engine::Renderer::createNull();
        engine::Director::getInstance()->attachRenderer(renderer_.get());
        setWorlds({{20, 20, 20, 20}, {20, 20, 20, 20}, {20, 20, 20, 20}});
    }
    void TearDown() override {
        map_ = nullptr;
        MapTestBase::TearDown();
        engine::Director::getInstance()->detachRenderer(renderer_.get());
        renderer_.reset();
    }
    /// Builds the map (and the recording HUD) in the running scene and lets one frame pass.
    MapLayer* createMap() {
        auto map = MapLayer::create();
        EXPECT_TRUE(map);
        if (!map) return nullptr;
        scene()->addChild(map.get());
        auto hud = RecordingMapHUD::create();
        scene()->addChild(hud.get());
        hud_ = hud.get();
        map_ = map.get();
        step();
        return map_;
    }
    /// Presses at `from`, moves by `distance` in x over frames of 10 units, and lifts `endDelta` units
    /// after the last move (0: the finger rests before it lifts).
    void swipe(const engine::Vec2& from, float distance, float endDelta) {
        touchDown(from);
        const float travel = distance - endDelta;
        const int moves = std::max(1, static_cast<int>(std::fabs(travel) / 10));
        for (int i = 1; i <= moves; ++i) {
            step();
            touchMove(from + engine::Vec2(travel * static_cast<float>(i) / static_cast<float>(moves), 0));
        }
        step();
        touchUp(from + engine::Vec2(distance, 0));
    }
    /// A level's button in the current world, or null.
    MapLevelButton* button(int level) const {
        BaseWorld* world = map_->getWorld(static_cast<int>((level - 1) / 100 + 1));
        if (!world || !world->getTileMap()) return nullptr;
        return dynamic_cast<MapLevelButton*>(
            world->getTileMap()->getChildByName("level_" + std::to_string(level)));
    }
    /// Centre of a node on screen.
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    /// The level window in the running scene, or null.
    MapLevelWindow* window() const {
        for (const auto& child : scene()->getChildren())
            if (auto* w = dynamic_cast<MapLevelWindow*>(child.get()); w && !w->isClosing()) return w;
        return nullptr;
    }
    /// Children of the running scene of a type.
    template <class T>
    int countInScene() const {
        int n = 0;
        for (const auto& child : scene()->getChildren()) n += dynamic_cast<T*>(child.get()) != nullptr;
        return n;
    }

    std::unique_ptr<engine::Renderer> renderer_;
    MapLayer* map_ = nullptr;
    RecordingMapHUD* hud_ = nullptr;
};

}  // namespace maptest
