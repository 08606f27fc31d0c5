/// One row of the desert overview: a board with the desert's level range, the count of levels not yet
/// played and of levels won with three, two and one stars; a saved desert shows the green board instead.
#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TableView.h"

/// The counts of one desert.
struct __WithoutGreenCellData {
    /// "first-last" of the desert's levels.
    std::string title;
    int32_t desert = 0;
    int32_t unplayed = 0;
    int32_t threeStars = 0;
    int32_t twoStars = 0;
    int32_t oneStar = 0;
};

/// A row cell of the overview's table.
class WithoutGreenCell : public engine::TableViewCell {
public:
    ENGINE_CREATE_FUNC(WithoutGreenCell)
    bool init() override;
    /// Shows a row: its counts, and the unfinished or the saved look.
    void updateContent(const __WithoutGreenCellData& row);

    const __WithoutGreenCellData& getData() const { return data_; }
    engine::Label* getTitleLabel() const { return title_.get(); }
    engine::Label* getUnplayedLabel() const { return unplayed_.get(); }
    engine::Label* getThreeStarsLabel() const { return three_.get(); }
    engine::Label* getTwoStarsLabel() const { return two_.get(); }
    engine::Label* getOneStarLabel() const { return one_.get(); }
    engine::Sprite* getBoard() const { return board_.get(); }
    engine::Sprite* getTheme() const { return theme_.get(); }

    const char* getDescription() const override { return "WithoutGreenCell"; }

private:
    engine::RefPtr<engine::Label> title_;
    engine::RefPtr<engine::Label> unplayed_;
    engine::RefPtr<engine::Label> three_;
    engine::RefPtr<engine::Label> two_;
    engine::RefPtr<engine::Label> one_;
    __WithoutGreenCellData data_;
    engine::RefPtr<engine::Sprite> board_;
    engine::RefPtr<engine::Sprite> theme_;
    bool saved_ = false;
};
