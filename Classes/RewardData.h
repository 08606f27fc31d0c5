/// What a reward brings: lives or gold, and how many. Share offers carry one; the reward window shows it.
#pragma once

#include <cstdint>

/// A reward's kind and amount.
struct RewardData {
    /// Kinds of reward.
    enum REWARD_KIND : int32_t {
        REWARD_KIND_LIVES = 1,
        REWARD_KIND_GOLD = 2,
    };
    int32_t kind = REWARD_KIND_LIVES;
    uint16_t amount = 0;
};
