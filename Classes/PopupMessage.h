/// A floating toast: a line of text that rises from the screen centre and fades away.
#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

/// Toast text node; never wider than 95 % of the screen.
class PopupMessage : public engine::Node {
public:
    /// Local z-order of a toast in the scene.
    static constexpr int Z_ORDER = 10;

    static engine::RefPtr<PopupMessage> create(const std::string& text, const engine::TTFConfig& fontConfig);
    bool init(const std::string& text, const engine::TTFConfig& fontConfig);
    /// Shows a toast over the running scene (nothing without one); it removes itself after 0.9 s.
    static void show(const std::string& text, const engine::TTFConfig& fontConfig);

    engine::Label* getContentLabel() const { return label_.get(); }

protected:
    engine::RefPtr<engine::Label> label_;
};
