/// Label: UTF-8 text in a TrueType font, with outline, alignment, wrapping in a box and per-letter colours.
#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class FontAtlas;
class Label;

/// Horizontal placement of lines within the label's width.
enum class TextHAlignment { LEFT, CENTER, RIGHT };
/// Vertical placement of the text block within the label's height.
enum class TextVAlignment { TOP, CENTER, BOTTOM };

/// Font settings of a label: file, size and outline width, in design units.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    float outlineSize = 0;
};

/// One character of a label, for changing its colour, opacity or visibility alone. Its position is the
/// centre of the character in the label's space. A letter whose colour was set shows that colour instead
/// of the label's text colour and tint; the label's opacity still applies.
class LabelLetter : public Node {
public:
    void setColor(const Color3B& c) override;
    void setOpacity(uint8_t o) override;
    void setVisible(bool v) override;
    bool hasOwnColor() const { return ownColor_; }
    const char* getDescription() const override { return "LabelLetter"; }

private:
    friend class Label;
    Label* label_ = nullptr;
    bool ownColor_ = false;
};

/// Text drawn from a shared glyph atlas; all of it is one batch per atlas page.
class Label : public Node {
public:
    /// Null when the font cannot be read.
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static RefPtr<Label> createWithTTF(const TTFConfig& config, const std::string& text,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       float maxLineWidth = 0);
    ~Label() override;
    bool init() override;
    bool initWithTTF(const TTFConfig& config, const std::string& text);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Number of characters (code points).
    int getStringLength() const { return static_cast<int>(chars_.size()); }
    int getStringNumLines() const { return static_cast<int>(lines_); }

    /// Changes font, size or outline; false (nothing changes) when the font cannot be read.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return config_; }
    bool setFontSize(float size);
    /// Outline of `size` design units in `color` around every letter.
    void enableOutline(const Color4B& color, float size);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    void setTextColor(const Color4B& c);
    const Color4B& getTextColor() const { return textColor_; }

    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    /// Box of the text: a width wraps lines, a height places them vertically (0: fit the text).
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    /// Box width only (the height follows the text).
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    /// Wraps lines longer than this without fixing the label's width (0: no wrapping).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    /// Distance between baselines (default: the font's).
    void setLineHeight(float h);
    float getLineHeight() const;

    /// The letter at a character index, or null past the end.
    LabelLetter* getLetter(int index);

    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    const char* getDescription() const override { return "Label"; }
    std::string getDumpText() const override { return text_; }

    /// Vertices the label draws (4 per visible glyph, twice with an outline).
    size_t getVertexCount() const;
    /// Vertices of one atlas page in label space, outlines first, then letters in text order.
    const std::vector<V3F_C4B_T2F>& getVertices(size_t page = 0) const;

private:
    friend class LabelLetter;
    struct Placed {
        int page = -1;
        bool visible = false;
        Vec2 pen;  // pen position and baseline, label space
    };
    void layout();
    void rebuildVertices();

    TTFConfig config_;
    FontAtlas* atlas_ = nullptr;
    RefPtr<Ref> atlasHold_;
    std::string text_;
    std::u32string chars_;
    std::vector<Placed> placed_;
    std::vector<RefPtr<LabelLetter>> letters_;
    size_t lines_ = 0;
    Size dimensions_;
    float maxLineWidth_ = 0, lineHeight_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE, outlineColor_ = Color4B::BLACK;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    // Per atlas page: quads and indices.
    std::vector<std::vector<V3F_C4B_T2F>> pageVertices_;
    std::vector<std::vector<uint16_t>> pageIndices_;
};

}  // namespace engine
