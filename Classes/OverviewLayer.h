/// The desert overview: a panel that slides in from the map's right edge by its tab. It lists the
/// deserts reached with their counts, says how many are saved, jumps the map to a tapped desert, and
/// has a search box that takes a level number and opens that level's window.
#pragma once

#include <string>

#include "WithoutGreenTable.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextField.h"

/// The overview panel ("OverviewLayer").
class OverviewLayer : public engine::Layer, public engine::TextFieldDelegate {
public:
    /// Where the panel stands.
    enum PANEL_STATE : int { PANEL_DOCKED = 0, PANEL_OPEN = 1, PANEL_HIDDEN = 2 };
    /// How far the panel slides in.
    static constexpr float SLIDE_DISTANCE = 445;
    /// The panel's left edge (the tab hangs left of it).
    static constexpr float PANEL_LEFT = 275;
    /// Characters the search box takes.
    static constexpr int MAX_DIGITS = 4;
    /// Seconds from a choice to the map's jump (the panel is on its way out by then).
    static constexpr float JUMP_DELAY = 0.4f;
    /// Shown when a fifth character is typed.
    static constexpr const char* LIMIT_TEXT = "Limit the four Numbers!";

    /// Why a search text does not name a level one can go to.
    enum class SearchError { NONE, NOT_A_NUMBER, NO_SUCH_LEVEL, NOT_REACHED };

    ENGINE_CREATE_FUNC(OverviewLayer)
    bool init() override;

    /// Docked: slides in (open); open: slides out (docked), empties the search box and gives up the keyboard.
    void dockRightSide();
    /// Brings the tab back (from hidden) or takes it away too (from docked); nothing in other states.
    void isShow(bool show);
    /// Rebuilds every row and the saved-deserts text.
    void updateAllDate();
    /// Refreshes one desert's row and the saved-deserts text.
    void updateCellData(int desert);
    /// The saved-deserts text with its two numbers coloured.
    void updateLab();
    /// Decimal digits of n (1 for 0).
    static int calcBits(int n);
    /// Checks a search text; the level it names in `level` when it is fine.
    static SearchError checkSearch(const std::string& text, int& level);
    /// The localised message key of a search error.
    static const char* getSearchErrorKey(SearchError error);
    /// The search button's touch: every phase sounds, the end searches.
    void onSearchCallback(engine::EventTouch::Code phase);
    /// Searches the text in the box now: jumps, or says why not and shakes the box.
    void search();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    bool onTextFieldAttachWithIME(engine::TextField* field) override;
    bool onTextFieldDetachWithIME(engine::TextField* field) override;
    bool onTextFieldInsertText(engine::TextField* field, const std::string& text) override;
    bool onTextFieldDeleteBackward(engine::TextField* field, const std::string& deleted) override;

    int getPanelState() const { return state_; }
    /// The screen changed shape: the panel and its list are laid out again, in the state they were in.
    void onLayoutChanged();
    bool isEditing() const { return editing_; }
    engine::Node* getPanel() const { return panel_.get(); }
    engine::Sprite* getTab() const { return tab_.get(); }
    engine::LayerColor* getDimming() const { return dimming_.get(); }
    engine::TextField* getTextField() const { return textField_.get(); }
    engine::NineSliceSprite* getSearchBox() const { return searchBox_.get(); }
    engine::Sprite* getSearchButton() const { return searchButton_.get(); }
    engine::Label* getSavedLabel() const { return savedLabel_.get(); }
    WithoutGreenTable* getTable() const { return table_.get(); }

    const char* getDescription() const override { return "OverviewLayer"; }

private:
    /// The map jumps to a page (and opens a level's window when level is not 0) after JUMP_DELAY.
    void jumpLater(unsigned page, unsigned level);
    /// True when a point of the screen lies on the search box's text area.
    bool isOnTextArea(const engine::Vec2& world) const;
    void slidePanel(float dx, float seconds);

    /// Makes the list of deserts (again) for the screen's height.
    bool makeTable();
    /// Places the panel's pieces from the screen's top edge.
    void layout();
    /// The panel's x while docked.
    float getDockedX() const;

    engine::RefPtr<engine::Sprite> tab_;
    engine::RefPtr<engine::LayerColor> sheet_;
    engine::RefPtr<engine::Sprite> board_;
    engine::RefPtr<engine::Node> panel_;
    engine::RefPtr<engine::LayerColor> dimming_;
    engine::RefPtr<engine::TextField> textField_;
    bool editing_ = false;
    int state_ = PANEL_DOCKED;
    engine::RefPtr<engine::Label> savedLabel_;
    engine::RefPtr<WithoutGreenTable> table_;
    engine::RefPtr<engine::Sprite> cursor_;
    engine::RefPtr<engine::NineSliceSprite> searchBox_;
    engine::RefPtr<engine::Sprite> searchButton_;
    engine::Vec2 touchStart_{-1, -1};
};
