/// The refill's confirmation: lives are full again. Its continue button (and the back key) lets the
/// lives windows know with "event_purchase_seed_suc_finish".
#pragma once

#include "LifeWindow.h"

/// The window shown after lives were refilled for gold.
class RefillConfirmationWindow : public LifeWindow {
public:
    ENGINE_CREATE_FUNC(RefillConfirmationWindow)
    /// The title, the seed with its tick, the text and the continue button.
    bool init() override;
    /// The back key continues.
    bool go2Parent() override;

private:
    void onContinue();
};
