// The packaged English table: every key the game shows is there, and formatted texts take the
// arguments their callers pass.
#include <gtest/gtest.h>

#include "LocaleManager.h"
#include "ParseDataManager.h"
#include "support/HeadlessApp.h"

namespace {

// Every text key the game looks up.
const char* const kKeys[] = {
    "app_quit_confirm_window_quit_tip",
    "button_back",
    "button_complete",
    "button_continue",
    "button_emailcs",
    "button_gamecenter",
    "button_hint",
    "button_later",
    "button_next",
    "button_no",
    "button_no_thanks",
    "button_ok",
    "button_ok_sure",
    "button_quit",
    "button_rateus",
    "button_really",
    "button_resume",
    "button_retry",
    "button_setting",
    "button_share",
    "button_start",
    "button_undo",
    "button_update",
    "button_updatenow",
    "button_yes",
    "have_saved_desert_num",
    "have_saved_desert_num_1",
    "in_app_purchase_window_tile",
    "info_custom_feed_email_address",
    "info_custom_feed_email_content",
    "info_custom_feed_email_tile",
    "info_user_id",
    "instruction_autocomplete",
    "instruction_confirm_exit",
    "instruction_exit",
    "instruction_input_search",
    "label_completed_levels",
    "label_congratulation",
    "label_enjoy",
    "label_green",
    "label_last_page",
    "label_level",
    "label_level_format",
    "label_lock_declare",
    "label_mind",
    "label_moves",
    "label_rating",
    "label_score",
    "label_score2",
    "label_time",
    "label_unlock_not_condition",
    "label_update",
    "label_version",
    "label_water_drop",
    "life_insufficient_window_btn_refill",
    "life_insufficient_window_time_tip",
    "life_insufficient_window_title",
    "life_not_full_window_title",
    "no_connection_window_internet_tip",
    "no_connection_window_title",
    "purchase_gold_cancel_window_content",
    "purchase_gold_cancel_window_title",
    "purchase_gold_ok_window_content",
    "purchase_seed_suc_window_content",
    "tip_draw_cards",
    "tip_energy_full",
    "tip_hint_progress",
    "tip_invalid_level",
    "tip_search_no_such_level",
    "tip_search_not_a_number",
    "tip_no_more_moves",
    "tip_operator_suc",
    "tip_restore_waste_cards",
    "tutorial_aim",
    "tutorial_big_tree",
    "tutorial_dreamland",
    "tutorial_energy_deduction",
    "tutorial_energy_resume",
    "tutorial_how_to_play",
    "tutorial_lev_order",
    "tutorial_step",
    "tutorial_try_next",
    "tutorial_water_drop",
    "window_fb_share_1_multiple_desc_1",
    "window_fb_share_1_multiple_desc_2",
    "window_fb_share_1_multiple_desc_3",
    "window_fb_share_1_multiple_desc_4",
    "window_fb_share_2_extraordinary_desc",
    "window_fb_share_2_extraordinary_number",
    "window_fb_share_3_win_five_desc_1",
    "window_fb_share_3_win_five_desc_2",
    "window_fb_share_3_win_five_number",
    "window_fb_share_5_excellent_grade_desc",
    "window_fb_share_5_excellent_grade_number",
    "window_fb_share_6_showone_desc",
    "window_fb_share_6_showone_number",
    "window_fb_share_7_no_lives_desc",
    "window_fb_share_7_no_lives_sharebtn",
    "window_reward_gold_content",
    "window_reward_lives_content",
    "window_reward_share_title",
};

// Texts that take arguments, with the arguments their callers pass.
struct Formatted {
    // The name under which both the raw table and the manager know the text, so one key serves
    // either lookup.
    const char* key;
    // Handed on as a pointer and a count, in the order in which the text uses them. {2, 5} fills
    // "Hint 2 of 5", and the player ID goes in as a string, not a number.
    std::vector<LocaleArg> args;
    const char* expected;
};

// Reads the packaged file once per test and keeps two views of it: texts_ holds the raw entries,
// while LocaleManager has parsed the same dictionary and answers lookups. The tests compare one
// with the other.
class PackagedTextsTest : public zvtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The result is an optional, so the assertion must come before the dereference below. A
        // fatal failure in SetUp also keeps the test body from running on an empty table.
        auto dict = ParseDataManager::file2DictByFile("res/data/game_text_en.json");
        ASSERT_TRUE(dict.has_value());
        ASSERT_TRUE(LocaleManager::getInstance()->parse(&*dict));
        // The texts sit one level down, under "game_text". The dictionary is local to SetUp, so
        // the test keeps its own map of them.
        texts_ = dict->at("game_text").asValueMap();
    }
    engine::ValueMap texts_;
};

// Compares the two key sets in both directions: the loop finds keys missing from the table, and
// the final count finds entries that no listed key accounts for.
TEST_F(PackagedTextsTest, HoldsAGoodTextForEveryKey) {
    for (const char* key : kKeys) {
        // Must be fatal, because the next line fetches the entry with at() and relies on its being
        // there.
        ASSERT_TRUE(texts_.count(key)) << key;
        EXPECT_FALSE(texts_.at(key).asString().empty()) << key;
        // A text equal to its own key counts as missing, for instance "button_ok" shown on the
        // button itself.
        EXPECT_NE(LocaleManager::getInstance()->getText(key), key);
    }
    // With each listed key found, equal sizes leave no room for an extra entry. This relies on
    // kKeys listing no key twice: a repeat would make the count fail although the table is right.
    EXPECT_EQ(texts_.size(), std::size(kKeys)) << "a text the game never shows";
}

TEST_F(PackagedTextsTest, FormattedTextsTakeTheirCallersArguments) {
    const Formatted cases[] = {
        {"label_level_format", {26}, "Level 26"},
        {"tip_hint_progress", {2, 5}, "Hint 2 of 5"},
        {"window_reward_lives_content", {5}, "You now have 5 lives!"},
        {"window_reward_gold_content", {21}, "You now have 21 gold!"},
        {"purchase_gold_ok_window_content", {140}, "Thank you! You now have 140 gold."},
        {"info_user_id", {std::string("123456")}, "Player ID: 123456"},
    };
    for (const auto& c : cases) {
        std::string out;
        // The return value says whether text and arguments agree, and the result arrives in out. A
        // mismatch is not fatal, so the remaining cases are still checked.
        EXPECT_TRUE(
            LocaleManager::formatChecked(texts_.at(c.key).asString(), c.args.data(), c.args.size(), out))
            << c.key;
        EXPECT_EQ(out, c.expected);
    }
    // Every other text is shown as it is, so it holds no conversion at all.
    for (const auto& [key, text] : texts_) {
        bool formatted = false;
        for (const auto& c : cases) formatted |= key == c.key;
        // rfind from position 0 can match only at the start, so this is a prefix test. It leaves
        // out both saved-desert texts, which take two numbers and have a test of their own.
        if (formatted || key.rfind("have_saved_desert_num", 0) == 0) continue;
        std::string out;
        // With no arguments a conversion would find nothing to take, so the call must succeed and
        // return the text unchanged.
        EXPECT_TRUE(LocaleManager::formatChecked(text.asString(), nullptr, 0, out)) << key;
        EXPECT_EQ(out, text.asString()) << key;
    }
}

// The saved-deserts label colours the letters from 13 for the first number and from
// digits(first) + 14 for the second, so the texts must put them exactly there.
TEST_F(PackagedTextsTest, SavedDesertNumbersStandWhereTheLabelColoursThem) {
    // The first numbers have one, two and three digits, which moves the start of the second number
    // from 15 to 16 to 17.
    const std::pair<int, int> counts[] = {{0, 1}, {1, 1}, {3, 5}, {12, 40}, {105, 1000}};
    for (const char* key : {"have_saved_desert_num", "have_saved_desert_num_1"}) {
        for (const auto& [saved, progress] : counts) {
            const std::string text = LocaleManager::getInstance()->getTextWithArgs(key, saved, progress);
            const std::string s = std::to_string(saved), p = std::to_string(progress);
            // 13 letters, the first number, one letter between and the second number: for 12 and
            // 40 that is 13 + 2 + 1 + 2 = 18. The check is fatal because substr throws when its
            // start lies past the end.
            ASSERT_GE(text.size(), s.size() + 14 + p.size()) << key;
            EXPECT_EQ(text.substr(13, s.size()), s) << text;
            EXPECT_EQ(text.substr(s.size() + 14, p.size()), p) << text;
        }
    }
}

}  // namespace
