// Labels: layout, wrapping, alignment, outline and per-letter colours.
#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace zvtest {
namespace {

// Checks text layout and drawing with a real TrueType font, and skips where none is installed. A
// test makes a label, changes its text or settings, then reads its size, letter positions and
// vertices, or calls frame() for the list of draw calls. A drawn glyph takes four vertices, so
// vertex counts tell what is drawn and in which order. The font varies with the machine, so text
// widths are compared with one another or with loose bounds.
class LabelTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        font_ = testFontPath();
        if (font_.empty()) GTEST_SKIP() << "no TrueType font installed";
    }
    RefPtr<Label> make(const std::string& text, float size = 24) {
        auto l = Label::createWithTTF(text, font_, size);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(l);
        return l;
    }
    std::string font_;
};

TEST_F(LabelTest, SizeFollowsTextAndDumpShowsIt) {
    auto a = make("Level");
    auto b = make("Level 12");
    EXPECT_GT(a->getContentSize().width, 20);
    EXPECT_GT(b->getContentSize().width, a->getContentSize().width);
    EXPECT_FLOAT_EQ(a->getContentSize().height, a->getLineHeight());
    EXPECT_EQ(b->getDumpText(), "Level 12");
    // Eight characters, seven with ink, four vertices each: 28.
    EXPECT_EQ(b->getVertexCount(), 7u * 4);  // the space draws nothing
    EXPECT_STREQ(b->getDescription(), "Label");
    a->setString("");
    // An empty text has no height either, not the height of one line.
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    EXPECT_EQ(a->getVertexCount(), 0u);
}

TEST_F(LabelTest, Utf8CountsCodePointsAndSurvivesBrokenBytes) {
    auto l = make("\xC3\xA9t\xC3\xA9");  // "été"
    // The five bytes hold three code points, the accented ones taking two bytes each.
    EXPECT_EQ(l->getStringLength(), 3);
    // The length is passed explicitly, and each bad byte counts as one character: a, the stray
    // byte and the cut sequence make 3.
    l->setString(std::string("a\xFF\xC3", 3));  // a stray byte and a cut sequence
    EXPECT_EQ(l->getStringLength(), 3);
}

TEST_F(LabelTest, BoxWidthWrapsAtSpacesAndInsideLongWords) {
    auto l = make("one two three four five six");
    float oneLine = l->getContentSize().width;
    // The text is two and a half boxes wide, so it needs at least three lines. The zero height
    // lets the box grow with them.
    l->setDimensions(oneLine / 2.5f, 0);
    EXPECT_GE(l->getStringNumLines(), 3);
    EXPECT_FLOAT_EQ(l->getContentSize().width, oneLine / 2.5f);
    EXPECT_FLOAT_EQ(l->getContentSize().height, l->getLineHeight() * l->getStringNumLines());
    auto w = make("abcdefghijklmnop");
    // There is no space to break at, so the word itself must be split. Unlike a fixed box, a
    // maximum line width only limits the content width and does not set it.
    w->setMaxLineWidth(w->getContentSize().width / 3);
    EXPECT_GE(w->getStringNumLines(), 3);
    EXPECT_LE(w->getContentSize().width, w->getMaxLineWidth());
    auto nl = make("a\nb\n\nc");
    // The empty line between the two breaks counts as a line of its own.
    EXPECT_EQ(nl->getStringNumLines(), 4);
}

TEST_F(LabelTest, AlignmentPlacesLinesInTheBox) {
    auto l = make("Hi");
    l->setDimensions(300, 100);
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    };
    std::vector<Vec2> centres;
    for (Case c : {Case{TextHAlignment::LEFT, TextVAlignment::TOP},
                   Case{TextHAlignment::CENTER, TextVAlignment::CENTER},
                   Case{TextHAlignment::RIGHT, TextVAlignment::BOTTOM}}) {
        l->setAlignment(c.h, c.v);
        centres.push_back(l->getLetter(0)->getPosition());
    }
    EXPECT_LT(centres[0].x, 30);
    // The same line is placed each time, so centred lies exactly midway between left and right.
    // Vertically the bounds are loose, as they depend on the font, and y grows upwards, so the top
    // line has the larger value.
    EXPECT_NEAR(centres[1].x, (centres[0].x + centres[2].x) / 2, 1e-3);
    EXPECT_GT(centres[2].x, 250);
    EXPECT_GT(centres[0].y, 70);
    EXPECT_NEAR(centres[1].y, 50, 10);
    EXPECT_LT(centres[2].y, 30);
    EXPECT_EQ(l->getContentSize(), Size(300, 100));
}

TEST_F(LabelTest, LineHeightSpacesBaselines) {
    auto l = make("a\nb");
    l->setLineHeight(60);
    EXPECT_FLOAT_EQ(l->getContentSize().height, 120);
    // The line break takes index 1, so b is letter 2.
    EXPECT_NEAR(l->getLetter(0)->getPositionY() - l->getLetter(2)->getPositionY(), 60, 1e-3);
}

TEST_F(LabelTest, SingleLettersTakeTheirOwnColour) {
    auto l = make("abc");
    l->setTextColor(Color4B(0, 0, 0, 255));
    scene()->addChild(l.get());
    l->setPosition(200, 200);
    // Indices run from 0 to 2 here, and one past the end gives null.
    EXPECT_EQ(l->getLetter(3), nullptr);
    l->getLetter(1)->setColor(Color3B(87, 145, 36));
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);  // one atlas page, one call
    EXPECT_EQ(draws[0].vertexCount, 12u);
    EXPECT_EQ(draws[0].firstColor, Color4B(0, 0, 0, 255));
    const auto& v = l->getVertices();
    ASSERT_EQ(v.size(), 12u);
    // Letter n starts at vertex 4 * n, so vertex 4 belongs to the coloured b and vertex 8 to c,
    // which keeps the text colour.
    EXPECT_EQ(v[4].colors, Color4B(87, 145, 36, 255));
    EXPECT_EQ(v[8].colors, Color4B(0, 0, 0, 255));
    // The label's opacity still reaches a letter with its own colour.
    l->setOpacity(0);
    EXPECT_EQ(l->getVertices()[4].colors.a, 0);
    l->setOpacity(255);
    // A fresh text starts with no letter colours.
    l->setString("xyz");
    EXPECT_FALSE(l->getLetter(1)->hasOwnColor());
    l->getLetter(2)->setVisible(false);
    // A hidden letter gives up its four vertices: 12 - 4 = 8.
    EXPECT_EQ(l->getVertexCount(), 8u);
    // Holding a reference lets the letter outlive its label once that has left the scene and l is
    // cleared.
    RefPtr<LabelLetter> kept = l->getLetter(0);
    l->removeFromParent();
    l = nullptr;
    kept->setColor(Color3B::RED);  // its label is gone: nothing to update, nothing to crash
    EXPECT_TRUE(kept->hasOwnColor());
}

TEST_F(LabelTest, OutlineDrawsBehindEveryLetterInTheSameBatch) {
    auto l = make("ab");
    float plain = l->getContentSize().width;
    l->enableOutline(Color4B(255, 0, 0, 255), 2);
    // Two letters, each with an outline quad and a fill quad of four vertices: 16.
    EXPECT_EQ(l->getVertexCount(), 16u);
    EXPECT_GT(l->getContentSize().width, plain);
    scene()->addChild(l.get());
    l->setPosition(100, 100);
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].firstColor, Color4B(255, 0, 0, 255));  // outlines come first
    l->disableOutline();
    EXPECT_EQ(l->getVertexCount(), 8u);
}

TEST_F(LabelTest, LabelsOfOneFontShareAnAtlasAndBatch) {
    auto a = make("Score");
    auto b = make("Moves");
    auto c = make("Big", 40);
    a->setPosition(100, 100);
    b->setPosition(100, 200);
    c->setPosition(100, 300);
    scene()->addChild(a.get());
    scene()->addChild(b.get());
    EXPECT_EQ(frame().size(), 1u);
    scene()->addChild(c.get());
    EXPECT_EQ(frame().size(), 2u);  // another size is another atlas
}

TEST_F(LabelTest, AtlasPagesStartSmallAndGrowAsGlyphsArrive) {
    FontAtlas* atlas = FontAtlas::getOrCreate(font_, 40, 2, 2);
    ASSERT_TRUE(atlas);
    ASSERT_TRUE(atlas->getGlyph(U'7') && atlas->getGlyph(U'7')->hasBitmap);
    EXPECT_EQ(atlas->getTexture(0)->getPixelsWide(), 256) << "a few digits need no more";
    // Hundreds of glyphs fill page after page, each twice the last up to the largest; every glyph keeps
    // its texture rectangle inside its own page.
    std::vector<const GlyphInfo*> glyphs;
    // The glyph pointers are kept while further glyphs are added, so entries must stay where they
    // are as the atlas gains pages.
    for (char32_t c = 0x21; c < 0x17f; ++c)
        if (const GlyphInfo* g = atlas->getGlyph(c); g && g->hasBitmap) glyphs.push_back(g);
    ASSERT_GT(glyphs.size(), 200u);
    int pages = 0;
    while (atlas->getTexture(pages)) ++pages;
    ASSERT_GE(pages, 3);
    // From 256 the widths go 512, 1024, and then stay at 1024.
    for (int p = 1; p < pages; ++p)
        EXPECT_EQ(atlas->getTexture(p)->getPixelsWide(),
                  std::min(2 * atlas->getTexture(p - 1)->getPixelsWide(), 1024))
            << p;
    for (const GlyphInfo* g : glyphs) {
        for (const Rect& uv : {g->fillUV, g->outlineUV}) {
            EXPECT_GE(uv.getMinX(), 0);
            EXPECT_GE(uv.getMinY(), 0);
            EXPECT_LE(uv.getMaxX(), 1);
            EXPECT_LE(uv.getMaxY(), 1);
        }
    }
}

TEST_F(LabelTest, AtlasesRasteriseAtTheScaleTheyAreAskedFor) {
    FontAtlas* at2 = FontAtlas::getOrCreate(font_, 24, 0, 2);
    FontAtlas* at4 = FontAtlas::getOrCreate(font_, 24, 0, 4);
    ASSERT_TRUE(at2 && at4);
    EXPECT_NE(at2, at4);
    // The same font, size, outline and scale give back the same atlas, while another scale gives a
    // separate one.
    EXPECT_EQ(FontAtlas::getOrCreate(font_, 24, 0, 2), at2);
    // Twice the pixels, about the same size in design units.
    const GlyphInfo* g2 = at2->getGlyph(U'W');
    const GlyphInfo* g4 = at4->getGlyph(U'W');
    ASSERT_TRUE(g2 && g4 && g2->hasBitmap && g4->hasBitmap);
    EXPECT_NEAR(g4->fillQuad.size.width, g2->fillQuad.size.width, 1);
    auto pixelsWide = [](FontAtlas* atlas, const GlyphInfo* g) {
        // Texture coordinates are fractions of a page, and pages differ in width, so they are
        // turned into pixels before the two atlases are compared.
        return g->fillUV.size.width * static_cast<float>(atlas->getTexture(g->page)->getPixelsWide());
    };
    EXPECT_NEAR(pixelsWide(at4, g4), 2 * pixelsWide(at2, g2), 3);
    EXPECT_NEAR(at4->getLineHeight(), at2->getLineHeight(), 1);
    EXPECT_EQ(at4->getTexture(0)->getContentScale(), 4);
    AssertionCapture capture;
    // A scale of zero is refused with an assertion and a null result; the capture lets the test
    // read the message.
    EXPECT_FALSE(FontAtlas::getOrCreate(font_, 24, 0, 0));
    EXPECT_TRUE(capture.has("FontAtlas::getOrCreate"));
}

TEST_F(LabelTest, UnreadableFontsYieldNothing) {
    EXPECT_FALSE(Label::createWithTTF("x", "res/font/none.ttf", 20));
    // This file exists but is no font, so the failure comes from parsing it and not from opening
    // it.
    EXPECT_FALSE(Label::createWithTTF("x", ZV_SOURCE_ROOT "/CMakeLists.txt", 20));
    auto l = make("x");
    TTFConfig bad;
    bad.fontFilePath = "none.ttf";
    EXPECT_FALSE(l->setTTFConfig(bad));
    // A refused configuration leaves the label with the font it had.
    EXPECT_EQ(l->getTTFConfig().fontFilePath, font_);
}

}  // namespace
}  // namespace zvtest
