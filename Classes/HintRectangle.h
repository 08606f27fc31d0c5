/// The glow frame of a hint: a vertical frame of a given height made of a top cap, a stretched middle
/// and the top cap flipped as the bottom, hung around a hinted run or the stock.
#pragma once

#include <cstddef>

#include "engine/scene/Node.h"

class Card;

/// A glow frame node, anchored in the middle, cascading colour and opacity to its three pieces.
class HintRectangle : public engine::Node {
public:
    /// Name of a frame hung around a hinted run on its first card.
    static constexpr const char* kRunGlowName = "HintRectangle";

    /// A frame of that height; nothing when the glow pictures are missing.
    static engine::RefPtr<HintRectangle> create(float height);
    virtual bool init(float height);

    /// Hangs a frame around a run of `runLength` cards from its first card: 37 units of margin all around.
    static void attachToCard(Card* first, size_t runLength);
    /// The frame hung on a card, or null.
    static HintRectangle* getAttached(const Card* card);

    const char* getDescription() const override { return "HintRectangle"; }
};
