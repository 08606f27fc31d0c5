/*
 * Holds the single installed factory in a function-local static, created on first use whichever
 * accessor comes first.
 */
#include "TutorialScreen.h"

#include <utility>

namespace {
TutorialScreen::Factory& factorySlot() {
    static TutorialScreen::Factory factory;
    return factory;
}
}  // namespace

void TutorialScreen::setFactory(Factory factory) { factorySlot() = std::move(factory); }

const TutorialScreen::Factory& TutorialScreen::getFactory() { return factorySlot(); }
