// A card table with its HUD: 52 card sprites from one atlas, bars and buttons from a UI atlas, 20 labels
// in two fonts. Measures the CPU time of one frame's visit plus render submission and prints draw calls.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/app/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OffscreenGLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;

namespace {

// Falls back step by step. If the game font exists it is returned for both values of `bold`, so
// buildTable then uses one file at two sizes. A missing bold DejaVu gives the regular one, and an
// empty string means no font was found, which buildTable answers by making no labels.
std::string fontPath(bool bold) {
    const char* game = ZV_SOURCE_ROOT "/res/font/tovik_QEL.ttf";
    if (std::filesystem::exists(game)) return game;
    std::string dejavu = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::exists(dejavu)) return dejavu;
    return std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
               ? "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
               : "";
}

// Four bytes per pixel, all set to `shade`, so alpha equals the colour value too: 255 is opaque,
// 200 and 180 are translucent. The cast makes the product a size_t calculation; 2048 x 2048 needs
// 16,777,216 bytes.
RefPtr<Texture2D> atlas(int w, int h, uint8_t shade) {
    return Texture2D::createWithData(std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, shade), w, h);
}

/// Builds the table: background, tableau of 52 cards, HUD bars with icons and buttons, then labels.
/// With `interleaved` each HUD label follows its own icon (the worst order for batching).
RefPtr<Scene> buildTable(bool interleaved, int& labels) {
    auto scene = Scene::create();
    auto bg = Sprite::createWithTexture(atlas(64, 64, 200).get());
    // The divisor 32 counts the 64-pixel texture as 32 units, the same two pixels per unit that
    // uiSprite uses with `w * 2`.
    bg->setScale(720.f / 32, 1280.f / 32);
    bg->setPosition(360, 640);
    scene->addChild(bg.get());

    auto cards = atlas(2048, 2048, 255);  // 52 faces of 196 x 272 pixels
    auto table = Node::create();
    scene->addChild(table.get());
    for (int i = 0; i < 52; ++i) {
        // Ten faces per atlas row. Card 51 is cut from x = 200, y = 1380 and ends at y = 1652,
        // inside the 2048-pixel sheet.
        float fx = static_cast<float>((i % 10) * 200), fy = static_cast<float>((i / 10) * 276);
        auto frame = SpriteFrame::createWithTexture(cards.get(), Rect(fx, fy, 196, 272));
        auto card = Sprite::createWithSpriteFrame(frame.get());
        // Seven columns, filled row by row: card 51 has column 2 and row 7, so it sits at (260,
        // 690).
        int column = i % 7, row = i / 7;
        card->setPosition(60.f + 100 * column, 900.f - 30 * row);
        // Only the last card gets a turn about the y axis; the other 51 stay flat.
        card->setRotation3D(Vec3(0, i == 51 ? 45.f : 0.f, 0));
        table->addChild(card.get());
    }

    auto ui = atlas(1024, 1024, 180);
    auto hud = Node::create();
    scene->addChild(hud.get());
    // Appends to `hud` at once, so the order of calls is the order of children. All these sprites
    // share the one `ui` texture.
    auto uiSprite = [&](float x, float y, float w, float h) {
        auto f = SpriteFrame::createWithTexture(ui.get(), Rect(0, 0, w * 2, h * 2));
        auto s = Sprite::createWithSpriteFrame(f.get());
        s->setPosition(x, y);
        hud->addChild(s.get());
    };
    uiSprite(360, 1240, 720, 80);  // top bar
    uiSprite(360, 60, 720, 120);   // bottom bar
    std::string a = fontPath(false), b = fontPath(true);
    labels = 0;
    std::vector<RefPtr<Label>> made;
    for (int i = 0; i < 20; ++i) {
        float x = 40.f + 70 * (i % 10), y = i < 10 ? 1240.f : 60.f;
        if (interleaved) uiSprite(x, y, 40, 40);
        // Checked after the icon is added, so without a font the interleaved table still has all
        // its icons.
        if (a.empty()) continue;
        // The font changes at 12 while the bar changes at 10, so the bottom bar mixes two labels
        // of the first font with eight of the second.
        auto l =
            Label::createWithTTF(i % 2 ? "Moves 123" : "Score 4567", i < 12 ? a : b, i < 12 ? 22.f : 30.f);
        if (!l) continue;
        l->setPosition(x, y);
        if (interleaved)
            hud->addChild(l.get());
        else
            made.push_back(l);
        ++labels;
    }
    if (!interleaved) {
        for (int i = 0; i < 20; ++i) uiSprite(40.f + 70 * (i % 10), i < 10 ? 1240.f : 60.f, 40, 40);
        for (auto& l : made) hud->addChild(l.get());  // captions after the icons they sit on
    }
    // The scene is entered by hand because it is not run through the Director. The caller must
    // pair this with onExit, as runFrames does.
    scene->onEnter();
    return scene;
}

void setUpDirector() {
    FileUtils::getInstance()->setDefaultResourceRootPath(ZV_SOURCE_ROOT);
    Director::getInstance()->setFrameSize(Size(720, 1280));
    Director::getInstance()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
}

// Building and warming stay outside the timed loop. In each frame visit must come before render,
// since it hands the renderer the commands that render submits.
void runFrames(benchmark::State& state, Renderer& renderer, bool interleaved) {
    int labels = 0;
    auto scene = buildTable(interleaved, labels);
    for (int i = 0; i < 3; ++i) {  // warm: glyphs rasterised, arrays grown, textures uploaded
        scene->visit(&renderer, Mat4::identity(), 0);
        renderer.render();
    }
    for (auto _ : state) {
        scene->visit(&renderer, Mat4::identity(), 0);
        renderer.render();
    }
    // These are the figures of the last frame, not sums. The scene does not change between
    // iterations, so one frame stands for the rest.
    state.counters["draw_calls"] = renderer.getLastFrameStats().drawCalls;
    state.counters["commands"] = renderer.getLastFrameStats().commands;
    state.counters["labels"] = labels;
    scene->onExit();
}

// Argument 0 puts all icons before the labels, 1 alternates them; comparing `draw_calls` of the
// two shows what the order costs.
void BM_CardTableFrame_Null(benchmark::State& state) {
    setUpDirector();
    Renderer renderer(createNullRenderBackend());
    runFrames(state, renderer, state.range(0) != 0);
}
BENCHMARK(BM_CardTableFrame_Null)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("interleaved")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CardTableFrame_GL(benchmark::State& state) {
    // Static because the benchmark library may call this function several times: the context is
    // created once and outlives each call's renderer. If creation fails the pointer stays null and
    // later calls skip as well.
    static std::unique_ptr<OffscreenGLContext> context = OffscreenGLContext::create();
    GLBackendOptions o;
    o.offscreen = true;
    // The backend is asked for only once a context exists; either one missing leads to the same
    // skip.
    std::unique_ptr<RenderBackend> backend = context ? createGLRenderBackend(o) : nullptr;
    if (!backend) {
        state.SkipWithError("no offscreen GL ES 3.0 context");
        return;
    }
    setUpDirector();
    Renderer renderer(std::move(backend));
    runFrames(state, renderer, false);
}
BENCHMARK(BM_CardTableFrame_GL)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
