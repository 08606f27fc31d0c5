/*
 * Draws one row of a table as two pictures, a title and four counts. init builds the children once
 * in the unfinished look, and updateContent then refills the same children for whichever row the
 * cell is reused for. The member saved_ remembers which look is on screen, so textures are swapped
 * only when it changes.
 */
#include "WithoutGreenCell.h"

#include <cstdio>

using namespace engine;

namespace {

constexpr const char* kFont = "res/font/tovik_QEL.ttf";
constexpr const char* kUnfinishedBoard = "res/ui/Unfinished_desert_board.png";
constexpr const char* kUnfinishedTheme = "res/ui/desert_theme.png";
constexpr const char* kSavedBoard = "res/ui/finished_board.png";
constexpr const char* kSavedTheme = "res/ui/forerst_theme.png";
const Vec2 kUnfinishedThemeAt(243, 46);
const Vec2 kSavedThemeAt(278, 26);
/// Dark brown on the pale boards.
const Color4B kTextColor(92, 58, 30, 255);

// Returns null when the label cannot be made, which init turns into its own failure at the end.
RefPtr<Label> addCount(Node* parent, float x) {
    auto label = Label::createWithTTF(TTFConfig{kFont, 29}, "00");
    if (!label) return nullptr;
    label->setTextColor(kTextColor);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(x, 23);
    parent->addChild(label.get(), 2);
    return label;
}

// Two is a minimum width, not a limit: 7 gives "07" and 123 gives "123".
std::string twoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

bool WithoutGreenCell::init() {
    if (!TableViewCell::init()) return false;
    board_ = Sprite::create(kUnfinishedBoard);
    theme_ = Sprite::create(kUnfinishedTheme);
    if (!board_ || !theme_) return false;
    board_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // The cell takes its size from the unfinished board here; updateContent swaps the texture
    // without setting this size again.
    setContentSize(board_->getContentSize());
    addChild(board_.get());
    theme_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    theme_->setPosition(kUnfinishedThemeAt);
    addChild(theme_.get(), 1);

    title_ = Label::createWithTTF(TTFConfig{kFont, 38}, "");
    if (!title_) return false;
    title_->setTextColor(kTextColor);
    title_->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    title_->setPosition(10, 123);
    addChild(title_.get(), 2);
    unplayed_ = addCount(this, 60);
    three_ = addCount(this, 110);
    two_ = addCount(this, 160);
    one_ = addCount(this, 210);
    return unplayed_ && three_ && two_ && one_;
}

void WithoutGreenCell::updateContent(const __WithoutGreenCellData& row) {
    // The cell keeps its own copy, so a tap can still read the row's desert after the table has
    // reordered its list.
    data_ = row;
    title_->setString(row.title);
    unplayed_->setString(twoDigits(row.unplayed));
    three_->setString(twoDigits(row.threeStars));
    two_->setString(twoDigits(row.twoStars));
    one_->setString(twoDigits(row.oneStar));
    // Pictures change only when the look does: a reused cell mostly keeps its kind.
    const bool saved = row.unplayed == 0;
    if (saved != saved_) {
        // saved_ starts as false to match the pictures loaded by init. It must change together
        // with them, or a reused cell would skip a needed swap.
        saved_ = saved;
        board_->setTexture(saved ? kSavedBoard : kUnfinishedBoard);
        theme_->setTexture(saved ? kSavedTheme : kUnfinishedTheme);
        theme_->setPosition(saved ? kSavedThemeAt : kUnfinishedThemeAt);
    }
    unplayed_->setVisible(!saved);
}
