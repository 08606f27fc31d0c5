/// Glyph atlases of TrueType fonts (FreeType): one per font file, size and outline, shared by labels.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// One rasterised glyph: where it sits relative to the pen and the baseline, and where it is in the atlas.
/// Units are design units; texture coordinates are fractions of the page.
struct GlyphInfo {
    /// False for characters the font cannot draw (they still advance).
    bool hasBitmap = false;
    int page = 0;
    float advance = 0;
    /// Quad of the glyph: left and top relative to pen and baseline, width and height.
    Rect fillQuad, outlineQuad;
    /// Texture rectangles (u, v of the bottom-left corner, then width and height).
    Rect fillUV, outlineUV;
    bool hasOutline = false;
};

/// Glyphs of one font at one size and outline width, rendered on demand into square pages of
/// premultiplied white held as one alpha byte a pixel (the first 256 pixels wide, each next one twice the
/// last, up to 1024). Glyphs are rasterised at the content scale asked for, so text is sharp at 2x.
class FontAtlas : public Ref {
public:
    /// The shared atlas for a font file (through the search paths), a size and an outline width in design
    /// units, rasterised at `contentScale` pixels per design unit; null when the font cannot be read.
    static FontAtlas* getOrCreate(const std::string& fontFile, float fontSize, float outlineSize,
                                  float contentScale);
    /// Drops atlases nothing but the cache holds.
    static void removeUnused();
    ~FontAtlas() override;
    bool init() { return true; }

    /// The glyph of a code point, rasterising it first if needed; null only when the atlas is unusable.
    const GlyphInfo* getGlyph(char32_t codePoint);
    /// Kerning between two code points in design units (0 without kerning data).
    float getKerning(char32_t left, char32_t right) const;
    /// Distance between baselines, height above and depth below the baseline (positive), design units.
    float getLineHeight() const { return lineHeight_; }
    float getAscender() const { return ascender_; }
    float getDescender() const { return descender_; }
    float getOutlineSize() const { return outline_; }
    Texture2D* getTexture(int page) const;
    size_t getPageCount() const { return pages_.size(); }
    size_t getGlyphCount() const { return glyphs_.size(); }

    struct Face;

private:
    bool load(const std::string& fullPath, float fontSize, float outlineSize, float contentScale);
    bool place(int width, int height, int& page, int& x, int& y);
    std::unique_ptr<Face> face_;
    std::unordered_map<char32_t, GlyphInfo> glyphs_;
    std::vector<RefPtr<Texture2D>> pages_;
    int cursorX_ = 0, cursorY_ = 0, rowHeight_ = 0;
    float scale_ = 2, outline_ = 0, lineHeight_ = 0, ascender_ = 0, descender_ = 0;
};

}  // namespace engine
