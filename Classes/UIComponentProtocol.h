/// The one call a window makes on its components once its panel has arrived on screen.
#pragma once

/// Implemented by window components that react to the window's arrival (buttons pop in).
class UIComponentProtocol {
public:
    virtual ~UIComponentProtocol() = default;
    /// The window holding this component has finished sliding in.
    virtual void onEnterStage() = 0;
};
