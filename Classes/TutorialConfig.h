/// The script of the tutorial being shown: its steps, kept as a stack whose back is the next step.
#pragma once

#include <vector>

#include "TutorialStep.h"
#include "engine/core/Math.h"

/// A tutorial's script.
struct TutorialConfig {
    /// Where a skip button would stand; (0, 0) keeps it hidden, as every tutorial of the game does.
    engine::Vec2 skipButtonPosition;
    /// Appended in order, then reversed: the back is the next step.
    std::vector<TutorialStep> steps;
};
