/*
 * Turns code points into glyph bitmaps packed on texture pages, with quads and metrics in design
 * units. getOrCreate finds or loads an atlas; getGlyph then rasterises on first use, asks place
 * for a free cell, uploads the pixels and caches the result. FreeType reports positions in 1/64
 * pixel, so values are divided by 64 and then by scale_. The packing cursor describes the last
 * page only; earlier pages are never revisited for free space.
 */
#include "engine/render/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {
// Pages start small and double up to the largest: the few glyphs most fonts draw (a counter's digits, a
// caption) fit a first page a sixteenth of the largest.
constexpr int kFirstPageSize = 256;
constexpr int kPageSize = 1024;
// Extra pixels per cell in each direction; place puts half before the glyph, which leaves an empty
// pixel on each side so filtering does not pick up a neighbour.
constexpr int kPadding = 2;

// Initialised on first use; a failure is remembered as null, and load then refuses every font.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

std::map<std::string, RefPtr<FontAtlas>>& atlases() {
    static std::map<std::string, RefPtr<FontAtlas>> cache;
    return cache;
}

/// Font files are read once and shared by every atlas made from them.
std::shared_ptr<std::vector<uint8_t>> fontData(const std::string& fullPath) {
    // Weak entries let the bytes go once the last face using them is gone; a later request reads
    // the file again.
    static std::map<std::string, std::weak_ptr<std::vector<uint8_t>>> files;
    if (auto p = files[fullPath].lock()) return p;
    auto data = std::make_shared<std::vector<uint8_t>>(FileUtils::getInstance()->getDataFromFile(fullPath));
    if (data->empty()) return nullptr;
    files[fullPath] = data;
    return data;
}
}  // namespace

// Owns the FreeType objects and the font bytes. FT_New_Memory_Face does not copy its buffer, so
// data must outlive face; the destructor body releases the face before the members are destroyed.
struct FontAtlas::Face {
    std::shared_ptr<std::vector<uint8_t>> data;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    ~Face() {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
    }
};

FontAtlas* FontAtlas::getOrCreate(const std::string& fontFile, float fontSize, float outlineSize,
                                  float contentScale) {
    if (fontSize <= 0 || !ENGINE_CHECK(contentScale > 0, "FontAtlas::getOrCreate")) return nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (full.empty()) {
        log("FontAtlas: font %s not found", fontFile.c_str());
        return nullptr;
    }
    char key[96];
    // Three decimals identify a variant: size 24 without outline at scale 2 gives
    // "|24.000|0.000|2.000" after the path. Negative outlines count as 0 and share that atlas.
    std::snprintf(key, sizeof(key), "|%.3f|%.3f|%.3f", fontSize, std::max(0.f, outlineSize), contentScale);
    std::string k = full + key;
    auto& cache = atlases();
    auto it = cache.find(k);
    if (it != cache.end()) return it->second.get();
    auto atlas = createRef<FontAtlas>();
    if (!atlas || !atlas->load(full, fontSize, std::max(0.f, outlineSize), contentScale)) {
        log("FontAtlas: cannot read font %s", fontFile.c_str());
        return nullptr;
    }
    // Only loaded atlases are cached, so a failed font is tried again on the next call. The cache
    // owns the reference; a caller keeping the returned pointer past removeUnused needs its own.
    cache[k] = atlas;
    return atlas.get();
}

void FontAtlas::removeUnused() {
    auto& cache = atlases();
    // A count of 1 is the cache's own reference. Erase returns the next iterator, so the loop
    // advances either way.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second->getReferenceCount() == 1 ? cache.erase(it) : std::next(it);
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::load(const std::string& fullPath, float fontSize, float outlineSize, float contentScale) {
    if (!library()) return false;
    auto f = std::make_unique<Face>();
    f->data = fontData(fullPath);
    if (!f->data) return false;
    if (FT_New_Memory_Face(library(), f->data->data(), static_cast<FT_Long>(f->data->size()), 0, &f->face) !=
        0) {
        f->face = nullptr;
        return false;
    }
    FT_Select_Charmap(f->face, FT_ENCODING_UNICODE);
    scale_ = contentScale;
    // Size 24 at scale 2 is rasterised at 48 pixels; the floor of 1 below keeps tiny sizes from
    // asking for 0, which FreeType treats differently.
    auto pixels = static_cast<FT_UInt>(std::lround(fontSize * scale_));
    if (FT_Set_Pixel_Sizes(f->face, 0, std::max<FT_UInt>(1, pixels)) != 0) return false;
    outline_ = outlineSize;
    if (outline_ > 0) {
        if (FT_Stroker_New(library(), &f->stroker) != 0) return false;
        // The radius is in 1/64 pixel: an outline of 1.5 at scale 2 gives 192, which is 3 pixels.
        FT_Stroker_Set(f->stroker, static_cast<FT_Fixed>(outline_ * scale_ * 64), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }
    const FT_Size_Metrics& m = f->face->size->metrics;
    // An ascender of 2880 at scale 2 is 45 pixels, or 22.5 design units, plus the outline.
    // FreeType's descender is negative below the baseline, hence the sign change on the next line.
    ascender_ = static_cast<float>(m.ascender) / 64 / scale_ + outline_;
    descender_ = static_cast<float>(-m.descender) / 64 / scale_ + outline_;
    lineHeight_ = static_cast<float>(m.height) / 64 / scale_ + 2 * outline_;
    face_ = std::move(f);
    return true;
}

// Reserves a cell by filling rows left to right and starting a row above the tallest cell of the
// last. On a 256 page, cells for 20 by 30 glyphs measure 22 by 32: eleven take 242 pixels, and the
// twelfth would reach 264, so it opens a row at y 32. Returns false for a glyph over 1022 pixels
// either way or when no texture can be made.
bool FontAtlas::place(int w, int h, int& page, int& x, int& y) {
    if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
    const int side = pages_.empty() ? 0 : pages_.back()->getPixelsWide();
    if (pages_.empty() || cursorX_ + w + kPadding > side) {
        cursorX_ = 0;
        cursorY_ += rowHeight_;
        rowHeight_ = 0;
    }
    if (pages_.empty() || cursorY_ + h + kPadding > side || w + kPadding > side) {
        // The next page is twice the last (the first as small as its glyph allows), up to the largest.
        int next = pages_.empty() ? kFirstPageSize : std::min(side * 2, kPageSize);
        while (next < kPageSize && (w + kPadding > next || h + kPadding > next)) next *= 2;
        // Zero-filled, so the padding and unused areas stay transparent.
        auto t = Texture2D::createWithAlpha(std::vector<uint8_t>(static_cast<size_t>(next) * next, 0), next,
                                            next, scale_);
        if (!t) return false;
        pages_.push_back(t);
        cursorX_ = cursorY_ = rowHeight_ = 0;
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = cursorX_ + kPadding / 2;
    y = cursorY_ + kPadding / 2;
    cursorX_ += w + kPadding;
    rowHeight_ = std::max(rowHeight_, h + kPadding);
    return true;
}

namespace {
/// Renders a glyph (stroked when a stroker is given) to an 8-bit bitmap; false when it has no pixels.
bool rasterise(FT_GlyphSlot slot, FT_Stroker stroker, std::vector<uint8_t>& gray, int& w, int& h, int& left,
               int& top) {
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) return false;
    // Replaces the glyph with its outer border, filled, so the stroked bitmap also covers the area
    // under the fill. FreeType frees the unstroked copy.
    if (stroker && glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& b = bg->bitmap;
    w = static_cast<int>(b.width);
    h = static_cast<int>(b.rows);
    left = bg->left;
    top = bg->top;
    gray.assign(static_cast<size_t>(w) * h, 0);
    // Source rows are b.pitch bytes apart, which may exceed the width; the copy is tightly packed.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) gray[static_cast<size_t>(r) * w + c] = b.buffer[r * b.pitch + c];
    FT_Done_Glyph(glyph);
    return w > 0 && h > 0;
}
}  // namespace

// The map's nodes do not move when it grows, so returned pointers stay valid as more glyphs are
// added. Characters that fail to load are stored too, with no bitmap and zero advance, and are not
// tried again.
const GlyphInfo* FontAtlas::getGlyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second;
    if (!face_) return nullptr;
    GlyphInfo g;
    FT_Face face = face_->face;
    // Skipping embedded bitmaps keeps the glyph an outline, which the stroker needs.
    if (FT_Load_Char(face, cp, FT_LOAD_NO_BITMAP) != 0) return &(glyphs_[cp] = g);
    // An advance of 1664 at scale 2 is 26 pixels, or 13 units; an outline of 1 makes it 15,
    // leaving room on both sides. A space keeps this advance although it has no pixels.
    g.advance = static_cast<float>(face->glyph->advance.x) / 64 / scale_ + 2 * outline_;
    // Pen and quads are shifted right by the outline so outlined text starts at the pen.
    auto store = [&](FT_Stroker stroker, Rect& quad, Rect& uv) {
        std::vector<uint8_t> gray;
        int w = 0, h = 0, left = 0, top = 0, page = 0, x = 0, y = 0;
        if (!rasterise(face->glyph, stroker, gray, w, h, left, top)) return false;
        if (!place(w, h, page, x, y)) {
            log("FontAtlas: glyph %u too large for a page", static_cast<unsigned>(cp));
            return false;
        }
        std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
        for (int r = 0; r < h; ++r)  // bitmap rows run down, texture rows up
            std::memcpy(&alpha[static_cast<size_t>(r) * w], &gray[static_cast<size_t>(h - 1 - r) * w],
                        static_cast<size_t>(w));
        pages_[page]->updateSubImage(x, y, w, h, alpha.data());
        g.page = page;
        quad = Rect(left / scale_ + outline_, top / scale_, w / scale_, h / scale_);
        // Pages differ in size, so the fractions use the side of the page the glyph landed on.
        const float side = static_cast<float>(pages_[page]->getPixelsWide());
        uv = Rect(static_cast<float>(x) / side, static_cast<float>(y) / side, static_cast<float>(w) / side,
                  static_cast<float>(h) / side);
        return true;
    };
    g.hasBitmap = store(nullptr, g.fillQuad, g.fillUV);
    if (g.hasBitmap && face_->stroker) {
        int fillPage = g.page;
        g.hasOutline = store(face_->stroker, g.outlineQuad, g.outlineUV);
        // Both bitmaps of a glyph must share a page; a page break in between stores the fill again.
        if (g.hasOutline && g.page != fillPage) g.hasBitmap = store(nullptr, g.fillQuad, g.fillUV);
    }
    return &(glyphs_[cp] = g);
}

float FontAtlas::getKerning(char32_t left, char32_t right) const {
    if (!face_ || !FT_HAS_KERNING(face_->face)) return 0;
    FT_Vector k{0, 0};
    FT_UInt a = FT_Get_Char_Index(face_->face, left), b = FT_Get_Char_Index(face_->face, right);
    if (FT_Get_Kerning(face_->face, a, b, FT_KERNING_DEFAULT, &k) != 0) return 0;
    // With FT_KERNING_DEFAULT the result is in 1/64 pixel at the current size: -128 at scale 2
    // moves the pair 1 design unit closer.
    return static_cast<float>(k.x) / 64 / scale_;
}

Texture2D* FontAtlas::getTexture(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size()) ? pages_[page].get() : nullptr;
}

}  // namespace engine
