/// Every sound of the game by name, so each place that plays one says which cue it means.
#pragma once

#include <string>
#include <vector>

namespace AudioCues {

/// Default click of every button, level buttons, the settings gear and most panels.
inline constexpr const char* OPEN_CLOSE_TAP = "res/audio/open_close_tap.mp3";
/// Click of the in-game hint button.
inline constexpr const char* HINT = "res/audio/hint.mp3";
/// Click of the in-game undo button.
inline constexpr const char* UNDO = "res/audio/undo.mp3";
/// Each tick of the score counter.
inline constexpr const char* SCORE_INCREASE = "res/audio/score_increase.mp3";
/// A card move that lands.
inline constexpr const char* MOVE_CARD = "res/audio/move_card.mp3";
/// Format of the foundation sounds; use getFoldCue.
inline constexpr const char* FOLD_FORMAT = "res/audio/fold_%d.mp3";
/// Highest fold combo that has its own sound.
inline constexpr int FOLD_COMBO_MAX = 7;
/// A move that goes nowhere; played at WARNING_USELESS_VOLUME.
inline constexpr const char* WARNING_USELESS = "res/audio/warning_useless_1.mp3";
inline constexpr float WARNING_USELESS_VOLUME = 0.4f;
/// The opening deal of a level.
inline constexpr const char* LEVEL_OPENING_DEAL = "res/audio/level_opening_deal.mp3";
/// The game is won.
inline constexpr const char* YOU_WIN = "res/audio/you_win.mp3";
/// The settlement window hands its result to the map.
inline constexpr const char* SETTLEMENT = "res/audio/settlement.mp3";
/// Gold is added or spent.
inline constexpr const char* CONSUME_GOLD_COIN = "res/audio/consume_gold_coin.mp3";
/// A desert turns green.
inline constexpr const char* MAP_GREENING = "res/audio/map_greening.mp3";
/// The magic tree grows to stage 0 or 1.
inline constexpr const char* MAGIC_TREE_GROWING = "res/audio/magic_tree_growing.mp3";
/// The magic tree reaches its last stage (2).
inline constexpr const char* MAGIC_TREE_GREW = "res/audio/magic_tree_grew.mp3";
/// The water drop lands on the map.
inline constexpr const char* DROP = "res/audio/drop.mp3";
/// A desert's lock opens.
inline constexpr const char* UNLOCK_NEW_MAP = "res/audio/unlock_new_map.mp3";
/// Background music of the map (through AudioManager::playBackgroundMusic, looping).
inline constexpr const char* MAP_MUSIC = "res/audio/map.mp3";
/// The speech bubble's talking sound; played by the typewriter action straight through the engine.
inline constexpr const char* TOVIK_TALK = "res/audio/tovik_talk_2.5s.mp3";

/// The foundation sound of a fold combo (1 .. FOLD_COMBO_MAX; others are clamped into that range).
inline std::string getFoldCue(int combo) {
    if (combo < 1) combo = 1;
    if (combo > FOLD_COMBO_MAX) combo = FOLD_COMBO_MAX;
    return "res/audio/fold_" + std::to_string(combo) + ".mp3";
}

/// The magic tree's sound for the stage it grows to.
inline const char* getMagicTreeCue(int stage) { return stage >= 2 ? MAGIC_TREE_GREW : MAGIC_TREE_GROWING; }

/// Every sound file the game plays (the fold sounds one by one), for resource checks.
inline std::vector<std::string> getAllCueFiles() {
    std::vector<std::string> files{
        OPEN_CLOSE_TAP,     HINT,    UNDO,           SCORE_INCREASE,    MOVE_CARD,    WARNING_USELESS,
        LEVEL_OPENING_DEAL, YOU_WIN, SETTLEMENT,     CONSUME_GOLD_COIN, MAP_GREENING, MAGIC_TREE_GROWING,
        MAGIC_TREE_GREW,    DROP,    UNLOCK_NEW_MAP, MAP_MUSIC,         TOVIK_TALK};
    for (int combo = 1; combo <= FOLD_COMBO_MAX; ++combo) files.push_back(getFoldCue(combo));
    return files;
}

}  // namespace AudioCues
