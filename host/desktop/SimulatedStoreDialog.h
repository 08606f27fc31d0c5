/// The desktop host's stand-in for a store's or a share service's own dialog: a plain grey box in the
/// system font on top of everything, asking how the simulated service should answer. It belongs to the
/// host, not to the game, and looks it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "HostInterface.h"
#include "engine/event/Event.h"
#include "engine/scene/LayerColor.h"

namespace desktop {

/// One question; it removes itself once answered.
class SimulatedStoreDialog : public engine::Layer {
public:
    /// Name of the dialog in the running scene; its buttons are "<name>_succeed", "_fail" and "_cancel".
    static constexpr const char* NAME = "desktop_host_dialog";
    /// Above every window and the purchase mask.
    static constexpr int Z_ORDER = 100000;
    using Answer = std::function<void(HostInterface::Outcome)>;

    /// Adds a dialog with a title, a line of detail and three answers (the first one's caption given) to
    /// the running scene; false when there is no scene to show it on.
    static bool show(const std::string& title, const std::string& detail, const std::string& yesCaption,
                     Answer answer);

    bool init(const std::string& title, const std::string& detail, const std::string& yesCaption,
              Answer answer);
    /// Answers (once) and removes the dialog.
    void answer(HostInterface::Outcome outcome);

private:
    void addButton(const std::string& caption, const char* suffix, float x, float y,
                   HostInterface::Outcome outcome);

    Answer answer_;
    bool answered_ = false;
    struct Choice {
        engine::Rect box;
        HostInterface::Outcome outcome;
    };
    std::vector<Choice> choices_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::RefPtr<engine::EventListenerCustom> backListener_;
};

}  // namespace desktop
