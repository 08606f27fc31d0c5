/*
 * Reveals a label's text bit by bit over a time set by its length, with a voice clip playing
 * meanwhile. init decodes the text to UTF-16 and starts the clip; update turns the elapsed
 * fraction into a count of units, and showFirst encodes that many back to UTF-8 for the label.
 * stop shows the full text and ends the clip, and so does the destructor for the clip alone.
 */
#include "WordsPlayAction.h"

#include <algorithm>

#include "AudioCues.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

// Strict UTF-8 to UTF-16; false on malformed input (overlongs, surrogates, bad continuation bytes).
bool utf8ToUtf16(const std::string& in, std::u16string& out) {
    out.clear();
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        uint32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // Rejects a sequence cut off by the end of the text, which also keeps the reads below in
        // range.
        if (extra > 0 && i + static_cast<size_t>(extra) >= in.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point that needs this many extra bytes; C0 80 decodes to 0, below
        // 0x80, and fails.
        static constexpr uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// `count` is in UTF-16 units. A pair whose first unit is within the count is written whole, so no
// half character reaches the label. It relies on a high surrogate being followed by its low one,
// as utf8ToUtf16 produces them.
std::string utf16ToUtf8(const std::u16string& in, size_t count) {
    std::string out;
    for (size_t i = 0; i < count && i < in.size(); ++i) {
        uint32_t cp = in[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size()) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

}  // namespace

RefPtr<WordsPlayAction> WordsPlayAction::create(const std::string& text, float charactersPerSecond, int from,
                                                int to) {
    return createRef<WordsPlayAction>(text, charactersPerSecond, from, to);
}

bool WordsPlayAction::init(const std::string& text, float charactersPerSecond, int from, int to) {
    if (!(charactersPerSecond > 0)) return false;
    if (!utf8ToUtf16(text, chars_)) return false;
    from_ = from;
    to_ = to;
    if (!initWithDuration(static_cast<float>(chars_.size()) / charactersPerSecond)) return false;
    // The clip starts last, so a rejected text or rate leaves nothing playing. It starts at
    // creation, not when the action is run.
    talkId_ = AudioEngine::play(AudioCues::TOVIK_TALK, false, 1.0f);
    return true;
}

WordsPlayAction::~WordsPlayAction() { stopTalking(); }

void WordsPlayAction::stopTalking() {
    if (talkId_ != AudioEngine::INVALID_AUDIO_ID) AudioEngine::stop(talkId_);
    talkId_ = AudioEngine::INVALID_AUDIO_ID;
}

void WordsPlayAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    isLabel_ = dynamic_cast<Label*>(target) != nullptr;
    lastShown_ = -1;
}

// Callers must have checked isLabel_ and the target, since the cast here is unchecked. Colours are
// set after the string, and only on letters already shown: with the range 2 to 5 and three letters
// visible, just letter 2 turns red.
void WordsPlayAction::showFirst(size_t count) {
    auto* label = static_cast<Label*>(getTarget());
    label->setString(utf16ToUtf8(chars_, count));
    if (from_ >= 0 && to_ >= 0 && from_ < to_)
        for (int i = from_; i < to_ && i < label->getStringLength(); ++i)
            if (LabelLetter* letter = label->getLetter(i)) letter->setColor(Color3B::RED);
}

void WordsPlayAction::update(float t) {
    if (!isLabel_ || !getTarget() || chars_.empty()) return;
    int total = static_cast<int>(chars_.size());
    // The cap keeps the last index valid at t = 1. For 10 units, t = 0 shows 1, t = 0.25 shows 3
    // and t = 1 shows all 10.
    int n = std::min(static_cast<int>(static_cast<float>(total) * t), total - 1);
    if (n > lastShown_) {
        showFirst(static_cast<size_t>(n) + 1);
        lastShown_ = n;
    }
}

void WordsPlayAction::stop() {
    // An action stopped early still leaves the complete text. Clearing isLabel_ afterwards keeps a
    // later update or stop from writing to the label.
    if (isLabel_ && getTarget()) showFirst(chars_.size());
    isLabel_ = false;
    stopTalking();
    ActionInterval::stop();
}
