/*
 * Turns UTF-8 text into textured quads, one vertex list and one index list per atlas page. Changes
 * to text, font, alignment or box run layout(), which decodes the text, wraps it, places the
 * characters and ends in rebuildVertices(). Changes of colour, opacity or letter state go straight
 * to rebuildVertices(), and draw() hands the stored lists to the renderer. chars_, placed_ and
 * letters_ share one index per character, though letters_ stays empty until getLetter() is called
 * and can be longer than the text afterwards. Both layout() and rebuildVertices() need an atlas,
 * so a font must be set before text shows.
 */
#include "engine/scene/Label.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
/// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the number of continuation bytes: 0xC3 >> 5 is 6, so
        // one follows. A stray continuation byte such as 0x80 matches no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the string counts as malformed too: lead byte 0xE2 at i
        // = 0 with n = 2 needs two more bytes, and 0 + 2 >= 2.
        if (extra < 0 || i + static_cast<size_t>(extra) >= n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length marker from the lead byte, and each continuation byte then
        // adds six bits. For 0xC3 0xA9 that is 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips just the lead byte, so a good character right after it survives: 0xC3 0x41
            // decodes to U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Characters after which layout() may break a line. They never trigger a wrap themselves and do
// not count towards a line's width when they end it. '\n' is not among them, as layout() handles
// it first.
bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Multiplies two channels with 255 standing for 1: mul(128, 128) is 16384 / 255 = 64, and mul(255,
// x) is x. The product is computed as int, so it cannot overflow.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }
}  // namespace

// ---- letters ----
void LabelLetter::setColor(const Color3B& c) {
    Node::setColor(c);
    // Set for any colour, white included, so that rebuildVertices() takes the letter's colour in
    // place of the text colour. setString() clears it again.
    ownColor_ = true;
    // label_ is null until getLetter() links the letter, and again once the label is destroyed.
    if (label_) label_->rebuildVertices();
}

void LabelLetter::setOpacity(uint8_t o) {
    // The letter draws no glyph itself and is not a child of the label. Its opacity takes effect
    // when the label multiplies it into the alpha of that character's quads.
    Node::setOpacity(o);
    if (label_) label_->rebuildVertices();
}

void LabelLetter::setVisible(bool v) {
    // A hidden letter loses its quads but keeps its space in the line, because layout() does not
    // look at visibility.
    Node::setVisible(v);
    if (label_) label_->rebuildVertices();
}

// ---- label ----
RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto l = createRef<Label>();
    TTFConfig config;
    config.fontFilePath = fontFile;
    config.fontSize = fontSize;
    if (!l || !l->initWithTTF(config, text)) return nullptr;
    // Alignments are stored directly because setDimensions() below runs the layout that applies
    // them.
    l->hAlign_ = h;
    l->vAlign_ = v;
    l->setDimensions(dimensions.width, dimensions.height);
    return l;
}

RefPtr<Label> Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment h,
                                   float maxLineWidth) {
    auto l = createRef<Label>();
    if (!l || !l->initWithTTF(config, text)) return nullptr;
    l->hAlign_ = h;
    l->setMaxLineWidth(maxLineWidth);
    return l;
}

Label::~Label() {
    // Letters may outlive the label in a caller's hands; they stop reporting to it.
    for (auto& l : letters_) l->label_ = nullptr;
}

bool Label::init() {
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    // Children added to the label follow its colour and opacity. Letters are not children, so
    // rebuildVertices() combines these values for them.
    cascadeColor_ = true;
    cascadeOpacity_ = true;
    return true;
}

bool Label::initWithTTF(const TTFConfig& config, const std::string& text) {
    // The font comes first, since layout() does nothing without an atlas.
    if (!setTTFConfig(config)) return false;
    setString(text);
    return true;
}

void Label::setString(const std::string& text) {
    text_ = text;
    // Resets the letters to plain through the Node versions of the setters, which avoids a vertex
    // rebuild per call; layout() does one for all. Letters are kept when the text shrinks, so
    // pointers from getLetter() stay valid while the label lives.
    for (auto& l : letters_) {
        l->ownColor_ = false;
        l->Node::setColor(Color3B::WHITE);
        l->Node::setOpacity(255);
        l->Node::setVisible(true);
    }
    layout();
}

bool Label::setTTFConfig(const TTFConfig& config) {
    FontAtlas* a = FontAtlas::getOrCreate(config.fontFilePath, config.fontSize, config.outlineSize,
                                          Director::getInstance()->getContentScaleFactor());
    // Returning before any member is assigned keeps the old font, config and layout in place.
    if (!a) return false;
    config_ = config;
    atlas_ = a;
    // Holds the reference that keeps the atlas alive; atlas_ is a plain pointer to the same
    // object.
    atlasHold_ = a;
    layout();
    return true;
}

bool Label::setFontSize(float size) {
    // Works on a copy so that config_ keeps the old size if the font cannot be loaded.
    TTFConfig c = config_;
    c.fontSize = size;
    return setTTFConfig(c);
}

void Label::enableOutline(const Color4B& color, float size) {
    outlineColor_ = color;
    // With the same width just the colour differs, so new vertices are enough. Another width needs
    // another atlas, because the outline size is one of the values it is looked up by.
    if (config_.outlineSize == std::max(0.f, size)) {
        rebuildVertices();
        return;
    }
    TTFConfig c = config_;
    c.outlineSize = std::max(0.f, size);
    setTTFConfig(c);
}

void Label::setTextColor(const Color4B& c) {
    textColor_ = c;
    rebuildVertices();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    layout();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    hAlign_ = h;
    layout();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    vAlign_ = v;
    layout();
}

void Label::setDimensions(float w, float h) {
    // Negative sizes become 0, which layout() reads as "fit the text" on that axis.
    dimensions_ = Size(std::max(0.f, w), std::max(0.f, h));
    layout();
}

void Label::setMaxLineWidth(float w) {
    maxLineWidth_ = std::max(0.f, w);
    layout();
}

void Label::setLineHeight(float h) {
    lineHeight_ = std::max(0.f, h);
    layout();
}

float Label::getLineHeight() const {
    if (lineHeight_ > 0) return lineHeight_;
    return atlas_ ? atlas_->getLineHeight() : 0;
}

LabelLetter* Label::getLetter(int index) {
    if (index < 0 || index >= static_cast<int>(chars_.size())) return nullptr;
    // letters_ can be longer than the text after a shorter string was set, hence >= and not ==.
    if (letters_.size() >= chars_.size()) return letters_[static_cast<size_t>(index)].get();
    // Creates letters for the whole text at once, so that letters_[i] always belongs to chars_[i].
    // The label keeps ownership, and the caller gets a plain pointer.
    while (letters_.size() < chars_.size()) {
        auto l = createRef<LabelLetter>();
        if (!l) return nullptr;
        l->label_ = this;
        l->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        letters_.push_back(l);
    }
    layout();  // gives the new letters their positions
    return letters_[static_cast<size_t>(index)].get();
}

// Works in two passes: the first splits the text into lines with x counted from each line's start,
// the second shifts the lines by alignment and stores pen positions. Safe to repeat, as it derives
// everything again from text_ and the settings.
void Label::layout() {
    if (!atlas_) return;
    chars_ = decodeUtf8(text_);
    size_t n = chars_.size();
    placed_.assign(n, Placed{});
    std::vector<float> xs(n, 0), adv(n, 0);
    struct Line {
        size_t start, end;
    };
    std::vector<Line> lines;
    // A box width takes precedence over maxLineWidth_; if both are 0, lines break at '\n' alone.
    float maxW = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    size_t lineStart = 0;
    long lastSpace = -1;
    float x = 0;
    char32_t prev = 0;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = chars_[i];
        if (c == '\n') {
            // The newline belongs to no line and keeps its default, invisible Placed entry. "a\n"
            // gives the lines {0, 1} and {2, 2}, so a trailing newline adds an empty line.
            lines.push_back({lineStart, i});
            lineStart = i + 1;
            x = 0;
            lastSpace = -1;
            prev = 0;
            continue;
        }
        const GlyphInfo* g = atlas_->getGlyph(c);
        adv[i] = g ? g->advance : 0;
        float kern = prev ? atlas_->getKerning(prev, c) : 0;
        // Spaces may hang over the limit, and i > lineStart keeps at least one character on a
        // line, so a glyph wider than maxW leaves no empty line before it. With advances of 10, no
        // kerning and maxW 35, "a bcd" overflows at 'c' (30 + 10), breaks after the space, and
        // moves 'b' to x = 0 and 'c' to x = 10.
        if (maxW > 0 && !isSpace(c) && i > lineStart && x + kern + adv[i] > maxW) {
            // Break after the last space of the line, or inside a word longer than the line.
            size_t breakAt =
                lastSpace >= static_cast<long>(lineStart) ? static_cast<size_t>(lastSpace) + 1 : i;
            lines.push_back({lineStart, breakAt});
            lineStart = breakAt;
            lastSpace = -1;
            x = 0;
            prev = 0;
            // Characters between the break and i were measured on the old line, so they are placed
            // again from x = 0, the first without kerning.
            for (size_t j = breakAt; j < i; ++j) {
                x += prev ? atlas_->getKerning(prev, chars_[j]) : 0;
                xs[j] = x;
                x += adv[j];
                prev = chars_[j];
            }
            kern = prev ? atlas_->getKerning(prev, c) : 0;
        }
        x += kern;
        xs[i] = x;
        x += adv[i];
        prev = c;
        if (isSpace(c)) lastSpace = static_cast<long>(i);
    }
    // Added even when empty, so lines has at least one entry. Empty text is treated separately
    // below, with height 0 and a line count of 0.
    lines.push_back({lineStart, n});

    std::vector<float> widths(lines.size(), 0);
    float textW = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        // The width ends at the last character that is not a space, so trailing spaces do not
        // shift centred or right-aligned lines.
        for (size_t j = lines[k].start; j < lines[k].end; ++j)
            if (!isSpace(chars_[j])) widths[k] = std::max(widths[k], xs[j] + adv[j]);
        textW = std::max(textW, widths[k]);
    }
    float L = getLineHeight();
    float textH = n == 0 ? 0 : L * static_cast<float>(lines.size());
    float boxW = dimensions_.width > 0 ? dimensions_.width : textW;
    float boxH = dimensions_.height > 0 ? dimensions_.height : textH;
    // y points up, so this is the height of the text's upper edge above the label's bottom. With a
    // box of 100 and text of 40 it is 100, 70 or 40 for TOP, CENTER and BOTTOM.
    float top = vAlign_ == TextVAlignment::TOP      ? boxH
                : vAlign_ == TextVAlignment::CENTER ? (boxH + textH) / 2
                                                    : textH;
    // Extra line height is split evenly above and below the font's own: with L 30, font line
    // height 20 and ascender 15, the first baseline lies 5 + 15 = 20 below top.
    float firstBaseline = top - (L - atlas_->getLineHeight()) / 2 - atlas_->getAscender();
    float midGlyph = (atlas_->getAscender() - atlas_->getDescender()) / 2;
    for (size_t k = 0; k < lines.size(); ++k) {
        float offX = hAlign_ == TextHAlignment::LEFT     ? 0
                     : hAlign_ == TextHAlignment::CENTER ? (boxW - widths[k]) / 2
                                                         : boxW - widths[k];
        float baseline = firstBaseline - L * static_cast<float>(k);
        for (size_t j = lines[k].start; j < lines[k].end; ++j) {
            const GlyphInfo* g = atlas_->getGlyph(chars_[j]);
            Placed& p = placed_[j];
            p.pen = Vec2(offX + xs[j], baseline);
            p.visible = g && g->hasBitmap;
            p.page = g ? g->page : -1;
            if (j < letters_.size())
                letters_[j]->Node::setPosition(Vec2(p.pen.x + adv[j] / 2, baseline + midGlyph));
        }
    }
    lines_ = n == 0 ? 0 : lines.size();
    // Overwrites any content size set from outside; setDimensions() is the way to fix the label's
    // size.
    Node::setContentSize(Size(boxW, boxH));
    rebuildVertices();
}

void Label::rebuildVertices() {
    raiseRedraw();
    if (!atlas_) return;
    // Page lists are sized anew on each call, as the atlas may have changed. Clearing the inner
    // vectors keeps their memory for reuse.
    pageVertices_.resize(atlas_->getPageCount());
    pageIndices_.resize(atlas_->getPageCount());
    for (auto& v : pageVertices_) v.clear();
    for (auto& i : pageIndices_) i.clear();
    auto addQuad = [this](int page, const Vec2& pen, const Rect& q, const Rect& uv, const Color4B& color) {
        auto& verts = pageVertices_[static_cast<size_t>(page)];
        auto& idx = pageIndices_[static_cast<size_t>(page)];
        // Indices are 16 bits wide, so a page takes at most 16383 quads (65532 vertices); glyphs
        // beyond that are left out.
        if (verts.size() + 4 > 65535) return;
        auto base = static_cast<uint16_t>(verts.size());
        // The quad's origin is its top left corner relative to the pen, and the quad extends
        // downwards from it.
        float x0 = pen.x + q.origin.x, x1 = x0 + q.size.width, yT = pen.y + q.origin.y,
              yB = yT - q.size.height;
        float u0 = uv.origin.x, u1 = uv.getMaxX(), vB = uv.origin.y, vT = uv.getMaxY();
        verts.push_back({Vec3(x0, yT, 0), color, Vec2(u0, vT)});
        verts.push_back({Vec3(x0, yB, 0), color, Vec2(u0, vB)});
        verts.push_back({Vec3(x1, yT, 0), color, Vec2(u1, vT)});
        verts.push_back({Vec3(x1, yB, 0), color, Vec2(u1, vB)});
        // Two triangles, 0-1-2 and 3-2-1, share the diagonal between bottom left and top right and
        // wind the same way. This relies on the push order above.
        for (uint16_t i : {0, 1, 2, 3, 2, 1}) idx.push_back(static_cast<uint16_t>(base + i));
    };
    auto letterOpacity = [this](size_t j) -> uint8_t {
        if (j >= letters_.size()) return 255;
        const LabelLetter* l = letters_[j].get();
        // A hidden letter reports 0, which makes both loops below skip it.
        return l->isVisible() ? l->getOpacity() : 0;
    };
    // Outlines first, so no letter's outline covers its neighbour's fill.
    if (atlas_->getOutlineSize() > 0)
        for (size_t j = 0; j < placed_.size(); ++j) {
            const Placed& p = placed_[j];
            uint8_t lo = letterOpacity(j);
            if (!p.visible || lo == 0) continue;
            const GlyphInfo* g = atlas_->getGlyph(chars_[j]);
            if (!g || !g->hasOutline) continue;
            // The outline takes the label's and the letter's opacity but not the label's tint:
            // with alpha 255, label 128 and letter 128 the result is 64.
            uint8_t a = mul(mul(outlineColor_.a, displayedOpacity_), lo);
            addQuad(g->page, p.pen, g->outlineQuad, g->outlineUV,
                    premultipliedColor(Color3B(outlineColor_), a));
        }
    for (size_t j = 0; j < placed_.size(); ++j) {
        const Placed& p = placed_[j];
        uint8_t lo = letterOpacity(j);
        if (!p.visible || lo == 0) continue;
        const GlyphInfo* g = atlas_->getGlyph(chars_[j]);
        if (!g) continue;
        Color3B rgb(mul(textColor_.r, displayedColor_.r), mul(textColor_.g, displayedColor_.g),
                    mul(textColor_.b, displayedColor_.b));
        // A letter's own colour replaces the product of text colour and tint, while its alpha is
        // still scaled below.
        if (j < letters_.size() && letters_[j]->hasOwnColor()) rgb = letters_[j]->getColor();
        uint8_t a = mul(mul(textColor_.a, displayedOpacity_), lo);
        addQuad(g->page, p.pen, g->fillQuad, g->fillUV, premultipliedColor(rgb, a));
    }
}

size_t Label::getVertexCount() const {
    size_t n = 0;
    for (const auto& v : pageVertices_) n += v.size();
    return n;
}

const std::vector<V3F_C4B_T2F>& Label::getVertices(size_t page) const {
    // A shared empty list lets the method return a reference for a page that does not exist.
    static const std::vector<V3F_C4B_T2F> none;
    return page < pageVertices_.size() ? pageVertices_[page] : none;
}

void Label::updateDisplayedColor(const Color3B& p) {
    Node::updateDisplayedColor(p);
    // The tint is baked into the vertices, so a change coming down from the parent needs new ones.
    rebuildVertices();
}

void Label::updateDisplayedOpacity(uint8_t p) {
    Node::updateDisplayedOpacity(p);
    rebuildVertices();
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || !atlas_) return;
    for (size_t page = 0; page < pageVertices_.size(); ++page) {
        if (pageVertices_[page].empty()) continue;
        TrianglesInfo info;
        info.texture = atlas_->getTexture(static_cast<int>(page));
        info.blend = blend_;
        // Points into the label's own lists, which rebuildVertices() clears and refills.
        info.vertices = pageVertices_[page].data();
        info.vertexCount = static_cast<uint32_t>(pageVertices_[page].size());
        info.indices = pageIndices_[page].data();
        info.indexCount = static_cast<uint32_t>(pageIndices_[page].size());
        renderer->addTriangles(globalZOrder_, info, transform);
    }
}

}  // namespace engine
