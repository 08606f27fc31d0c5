// Shared fixture of the renderer tests: a headless app drawing through the null backend, and small
// in-memory pictures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Director.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "support/HeadlessApp.h"

namespace zvtest {

/// A texture of one flat colour (straight RGBA given, stored premultiplied).
inline engine::RefPtr<engine::Texture2D> solidTexture(int w, int h, engine::Color4B c) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    engine::Color4B p = engine::premultipliedColor(c);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = p.r;
        px[i + 1] = p.g;
        px[i + 2] = p.b;
        px[i + 3] = p.a;
    }
    return engine::Texture2D::createWithData(std::move(px), w, h);
}

/// A TrueType font for label tests: the game's own when present, else DejaVu Sans; empty when none.
inline std::string testFontPath() {
    for (const char* p :
         {ZV_SOURCE_ROOT "/res/font/tovik_QEL.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(p)) return p;
    return {};
}

class RenderTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        renderer_ = engine::Renderer::createNull();
        engine::Director::getInstance()->attachRenderer(renderer_.get());
        null_ = static_cast<engine::NullRenderBackend*>(renderer_->getBackend());
    }
    void TearDown() override {
        engine::Director::getInstance()->detachRenderer(renderer_.get());
        renderer_.reset();
        HeadlessTest::TearDown();
    }
    /// One frame; returns the draws it made.
    const std::vector<engine::NullDrawRecord>& frame() {
        null_->resetRecords();
        step();
        return null_->getDraws();
    }
    std::unique_ptr<engine::Renderer> renderer_;
    engine::NullRenderBackend* null_ = nullptr;
};

}  // namespace zvtest
