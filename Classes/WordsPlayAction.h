/// Typewriter effect for speech bubbles: a label shows its text letter by letter while a voice clip talks.
#pragma once

#include <string>

#include "engine/action/Action.h"

/// Shows `text` on the target label at c characters per second, colouring letters [from, to) red.
class WordsPlayAction : public engine::ActionInterval {
public:
    /// Fails (null) when the text is not valid UTF-8 or the rate is not positive.
    static engine::RefPtr<WordsPlayAction> create(const std::string& text, float charactersPerSecond,
                                                  int from, int to);
    bool init(const std::string& text, float charactersPerSecond, int from, int to);
    bool init() { return true; }
    ~WordsPlayAction() override;
    /// This action has no copy and no reverse.
    engine::RefPtr<engine::Action> clone() const override { return nullptr; }
    engine::RefPtr<engine::Action> reverse() const override { return nullptr; }
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    void showFirst(size_t count);
    void stopTalking();

    std::u16string chars_;
    int from_ = -1, to_ = -1;
    int lastShown_ = -1;
    int talkId_ = -1;
    bool isLabel_ = false;
};
