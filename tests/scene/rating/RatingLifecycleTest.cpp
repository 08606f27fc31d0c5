// The application counts its launches and returns to the foreground for the rating prompt.
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "GameLeadToEvaluation.h"
#include "engine/app/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/util/WallClock.h"
#include "support/HeadlessApp.h"

namespace {

// The test launches the application under a fixed clock, then sends it to the background and back
// twice, reading the opening count through the prompt's singleton after each part.
class RatingLifecycle : public zvtest::HeadlessTest {};

TEST_F(RatingLifecycle, LaunchRecordsTheFirstPlayAndEveryReturnCountsAnOpening) {
    engine::WallClock::setMilliseconds(1'800'000'000'000);
    auto* prompt = GameLeadToEvaluation::getInstance();
    AppDelegate app;
    engine::Director::getInstance()->reset();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The clock's milliseconds are stored as whole seconds, hence three zeros fewer.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey(GameLeadToEvaluation::KEY_FIRST_PLAYING),
              "1800000000");
    EXPECT_EQ(prompt->getOpenGameCount(), 1);
    for (int i = 0; i < 2; ++i) {
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
    }
    // The launch counts as one opening and the two returns add one each.
    EXPECT_EQ(prompt->getOpenGameCount(), 3);
}

}  // namespace
