/// The panel the three lives windows share: a white sheet, a title, and the seedling with the lives count.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Label.h"

/// What buildLifePanel made; both labels are children of the panel.
struct LifePanel {
    engine::RefPtr<engine::Label> title;
    engine::RefPtr<engine::Label> count;
    engine::TTFConfig font;
};

/// Sizes the window's content to `panel` (scaled for the screen's shape) and adds the sheet, the title
/// at titleY and the seedling with the current lives at seedY. False when a piece cannot be made.
bool buildLifePanel(engine::Node* content, const engine::Size& screen, const engine::Size& panel,
                    const std::string& title, float titleY, float seedY, LifePanel& out);

/// Tells the map's top bar whether to show its lives (or lives and gold) buttons.
void postHudButtonsShown(const char* eventName, bool show);
