/*
 * Opens the garage scene in a headless engine, presses its buttons and compares what the player
 * sees with what the save, the analytics and the ad SDK hold. A test seeds save keys, loads
 * "inapppurchase", usually goes through the mode choice into the car browser, and then clicks. The
 * selected car lives in the static gameplay::count, which outlives a scene, while the component
 * keeps its own copies of the balance and the owned cars. Loops over cases share one engine, so
 * they wipe the store before loading the scene again; keys have to be saved before the load.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/gameplay.h"
#include "game/frontend/garage_cars.h"
#include "game/state/chosen_car.h"
#include "scenes/content/cars.h"
#include "tests/scenes/front_end_fixture.h"

namespace {

using game::gameplay;

class GarageSceneTest : public testing_support::FrontEndFixture {
  protected:
    /// Opens the garage with these keys (its help already seen) and chooses level mode.
    gameplay& browse(std::initializer_list<std::pair<const char*, int>> keys) {
        // Without this key the help popup comes up with the scene. It is written before open()
        // saves the caller's keys, so a test may still override it.
        saved().setInt("OnBoardIn", 1);
        open("inapppurchase", keys);
        frames(30);  // the first rewarded video loads, as it does while a player looks round
        click("LevelMode_button");
        return garage();
    }
    // Looked up afresh on each call, so after a reload it yields the component found in the world
    // at that moment, not a reference kept from an earlier load.
    gameplay& garage() { return *world().findObjectOfType<gameplay>(); }
    std::string car(int index) { return "Car[" + std::to_string(index) + "]"; }
    // A copy of the whole store in key order. Two snapshots compared with == differ if a key was
    // added, removed or changed, and later writes leave a snapshot as it was.
    std::map<std::string, std::int32_t> keys() {
        const auto& all = engine.store().all();
        return {all.begin(), all.end()};
    }
};

TEST_F(GarageSceneTest, OpeningSelectsCarZeroOnTheModeChoiceAndSavesNothing) {
    // The fixture has already zeroed this static, so a nonzero value is planted to show that
    // opening the garage itself goes back to car 0.
    gameplay::count = 5;
    open("inapppurchase", {{"TotalScore", 750}, {"car2", 1}});
    const auto before = keys();
    EXPECT_EQ(gameplay::count, 0);
    EXPECT_TRUE(active("StoryModepanel"));
    EXPECT_FALSE(active("MainPanel"));
    for (const char* modal : {"buycar", "popup", "notEnoughscr"}) EXPECT_FALSE(enabled(modal));
    EXPECT_TRUE(active("bikes[0]"));
    EXPECT_EQ(text("score"), "750");
    EXPECT_EQ(garage().scorecount, 750);
    EXPECT_EQ(garage().purchasedcar2, 1);
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    frames(30);
    EXPECT_EQ(keys(), before);
    EXPECT_EQ(sdk().banners(), (std::vector<std::string>{"top:curbside/banner/top-1"}));
}

// WCAG's contrast ratio of two colours, 1 … 21.
float contrast(glm::vec4 a, glm::vec4 b) {
    // Each channel is turned from its sRGB value into linear light and then weighted. The weights
    // add up to 1, so white gives 1 and black gives 0; alpha plays no part.
    const auto luminance = [](glm::vec4 c) {
        const auto channel = [](float v) {
            return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    // The 0.05 keeps the divisor above zero and sets the range: white on black is 1.05 / 0.05 =
    // 21, and two equal colours give 1. Dividing the larger by the smaller makes the order of the
    // arguments irrelevant.
    const float la = luminance(a) + 0.05f;
    const float lb = luminance(b) + 0.05f;
    return std::max(la, lb) / std::min(la, lb);
}

// The story button is yellow: its caption is dark, as white on yellow barely reads.
TEST_F(GarageSceneTest, TheStoryModeCaptionReadsOnItsYellowButton) {
    open("inapppurchase", {});
    const glm::vec4 fill = object("StoryMode_button").getComponent<engine::Image>()->color;
    for (const char* part : {"Label", "Line"}) {
        const auto* caption = object("StoryMode_button").findChild(part);
        ASSERT_NE(caption, nullptr) << part;
        // 4.5 is WCAG's AA minimum for text of normal size.
        EXPECT_GE(contrast(caption->getComponent<engine::Text>()->color, fill), 4.5f) << part;
    }
}

struct FirstVisitCase {
    const char* name;
    bool helpSeen;
    bool musicOff;
};

TEST_F(GarageSceneTest, HelpShowsUntilSeenAndMusicFollowsTheSwitch) {
    const FirstVisitCase cases[] = {
        {"new player", false, false}, {"help seen", true, false}, {"music off", true, true}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The cases share one engine: without this, the OnBoardIn key that the first case's click
        // saves would carry over to the next.
        engine.store().deleteAll();
        // A stored 0 still means music off: the switch is the key being there.
        if (testCase.musicOff) saved().setInt("NoMusic", 0);
        if (testCase.helpSeen) saved().setInt("OnBoardIn", 1);
        open("inapppurchase", {});
        EXPECT_EQ(active("OnBoard_PopUp"), !testCase.helpSeen);
        const auto* music = object("gameplay").getComponent<engine::AudioSource>();
        EXPECT_EQ(music->enabled(), !testCase.musicOff);
        EXPECT_EQ(music->isPlaying(), !testCase.musicOff);
        if (!testCase.helpSeen) {
            click("OnBoardOk_button");
            EXPECT_TRUE(saved().hasKey("OnBoardIn"));
            EXPECT_FALSE(active("OnBoard_PopUp"));
        }
    }
}

TEST_F(GarageSceneTest, LevelModeOpensTheBrowserOnCarZero) {
    // The save starts in story mode, so the 0 read below shows that choosing level mode overwrites
    // an earlier choice.
    gameplay& g = browse({{"StoryMode", 1}});
    EXPECT_TRUE(active("MainPanel"));
    EXPECT_FALSE(active("StoryModepanel"));
    EXPECT_TRUE(active("back"));
    EXPECT_EQ(saved().getInt("StoryMode"), 0);
    EXPECT_EQ(analytics().takeEvents(), (std::vector<std::string>{"Level_Mode"}));
    EXPECT_EQ(gameplay::count, 0);
    EXPECT_EQ(&g, &garage());
    click("back");
    frames();
    // The scene has the same name before and after, so this cannot tell a reload from no change at
    // all. The mode choice coming back a frame later does.
    EXPECT_EQ(sceneName(), "inapppurchase");
    frames();
    EXPECT_TRUE(active("StoryModepanel"));
}

// Whether the next button hides depends on ownership as well as on the index, so it is spelled out
// per case: car 2 shows it while locked and hides it once owned.
struct BrowseCase {
    int index;
    bool owned;
    const char* price;  ///< what carprice reads
    bool nextHidden;
};

TEST_F(GarageSceneTest, EachCarShowsAsFreeOwnedOrLockedWithItsPriceAndHint) {
    const BrowseCase cases[] = {
        {0, true, "", false},       {1, false, "1,200", false}, {1, true, "FREE", false},
        {2, false, "2,000", false}, {2, true, "FREE", true},    {3, false, "3,000", false},
        {4, false, "4,000", true},  {4, true, "FREE", true},    {5, false, "5,000", true},
        {6, false, "6,000", true},  {6, true, "FREE", true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE("car " + std::to_string(testCase.index) + (testCase.owned ? " owned" : ""));
        engine.store().deleteAll();
        // Car 0 belongs to the player without a key in the save, so none is written for it.
        if (testCase.owned && testCase.index > 0)
            saved().setInt("car" + std::to_string(testCase.index), 1);
        browse({});
        click(car(testCase.index));
        EXPECT_EQ(gameplay::count, testCase.index);
        EXPECT_EQ(text("carprice"), testCase.price);
        const bool locked = !testCase.owned;
        EXPECT_EQ(active("prices"), locked);
        EXPECT_EQ(active("LockedBike"), locked);
        EXPECT_EQ(active("buy"), locked);
        EXPECT_EQ(active("play"), !locked);
        if (locked) {
            EXPECT_EQ(text("unlocktext"),
                      game::kGarageCars[static_cast<size_t>(testCase.index)].unlockHint);
        }
        EXPECT_EQ(active("next"), !testCase.nextHidden);
        // All seven models and then all seven tabs are checked, so that one left on from car 0,
        // selected at opening, is caught along with a missing one.
        for (int model = 0; model < 7; ++model) {
            EXPECT_EQ(active("bikes[" + std::to_string(model) + "]"), model == testCase.index);
        }
        for (int tab = 0; tab < 7; ++tab) {
            EXPECT_EQ(object(car(tab)).findChild("Selected")->activeInHierarchy(),
                      tab == testCase.index);
        }
        EXPECT_EQ(text("carname"),
                  std::string(content::kCars[static_cast<size_t>(testCase.index)].name));
    }
}

// The pairs sit on both sides of a price: 1200 coins buy car 1 and leave 0, while 1199 bring up
// the not-enough screen and stay 1199.
struct BuyCase {
    int index;
    int coins;
    bool confirms;  ///< the buy request opens the confirmation, not the not-enough screen
    int coinsAfter;
};

TEST_F(GarageSceneTest, BuyingTakesThePriceOnlyWithEnoughCoins) {
    const BuyCase cases[] = {
        {1, 1200, true, 0}, {1, 1199, false, 1199}, {2, 2500, true, 500},   {5, 5000, true, 0},
        {6, 6000, true, 0}, {6, 7000, true, 1000},  {6, 5999, false, 5999}, {3, 0, false, 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE("car " + std::to_string(testCase.index) + " with " +
                     std::to_string(testCase.coins));
        engine.store().deleteAll();
        browse({{"TotalScore", testCase.coins}});
        click(car(testCase.index));
        click("buy");
        EXPECT_EQ(enabled("buycar"), testCase.confirms);
        EXPECT_EQ(enabled("notEnoughscr"), !testCase.confirms);
        // The main canvas is off while either modal is up, and comes back on whichever way the
        // player leaves it.
        EXPECT_FALSE(enabled("maincanvas"));
        const std::string flag = "car" + std::to_string(testCase.index);
        if (testCase.confirms) {
            click("Yes_button");
            EXPECT_EQ(saved().getInt(flag), 1);
            EXPECT_EQ(garage().purchased(testCase.index), 1);
            EXPECT_TRUE(active("play"));
            EXPECT_FALSE(active("buy"));
            EXPECT_FALSE(active("LockedBike"));
        } else {
            click("OK_button");
            // Asks for the key and not its value, so that even a 0 written by a refused purchase
            // would fail.
            EXPECT_FALSE(saved().hasKey(flag));
        }
        EXPECT_EQ(saved().getInt("TotalScore"), testCase.coinsAfter);
        // A purchase has to lower the component's cached balance together with the saved one,
        // because the next buy request is judged by the cached one.
        EXPECT_EQ(garage().scorecount, testCase.coinsAfter);
        EXPECT_TRUE(enabled("maincanvas"));
        EXPECT_FALSE(enabled("buycar"));
        EXPECT_FALSE(enabled("notEnoughscr"));
    }
}

TEST_F(GarageSceneTest, CancellingThePurchaseSavesNothing) {
    browse({{"TotalScore", 3000}});
    click(car(3));
    click("buy");
    // Taken with the confirmation already open, so the comparison isolates what answering No
    // writes.
    const auto before = keys();
    click("No_button");
    EXPECT_EQ(keys(), before);
    EXPECT_TRUE(enabled("maincanvas"));
    EXPECT_FALSE(enabled("buycar"));
    EXPECT_TRUE(active("buy"));
}

TEST_F(GarageSceneTest, ACarBoughtShowsAsOwnedWhenTheGarageOpensAgain) {
    browse({{"TotalScore", 6000}});
    click(car(6));
    click("buy");
    click("Yes_button");
    // Loading the scene again makes the garage read ownership and balance back from the save. It
    // also returns to the mode choice, hence the second press of the level mode button.
    world().loadScene("inapppurchase");
    world().endFrame();
    frames();
    click("LevelMode_button");
    click(car(6));
    EXPECT_EQ(text("carprice"), "FREE");
    EXPECT_TRUE(active("play"));
    EXPECT_FALSE(active("LockedBike"));
    EXPECT_EQ(text("score"), "0");
}

// The tabs along the bottom tell at a glance which cars are the player's: car 0 and every car
// the save holds as bought or unlocked, and a car bought while browsing at once.
TEST_F(GarageSceneTest, TheTabsMarkEveryOwnedCar) {
    // car5 is stored as 0 to show that ownership goes by the value, unlike NoMusic, where the key
    // being there is enough.
    browse({{"TotalScore", 2500}, {"car2", 1}, {"car4", 1}, {"car5", 0}});
    frames();
    const auto marked = [&](int index) {
        engine::GameObject* mark = object(car(index)).findChild("Owned");
        EXPECT_NE(mark, nullptr) << index;
        // The expectation above does not stop the test, so a missing mark has to yield false here
        // instead of being dereferenced.
        return mark && mark->activeInHierarchy();
    };
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(marked(index), index == 0 || index == 2 || index == 4) << "car " << index;
    click(car(1));
    click("buy");
    click("Yes_button");
    frames();
    EXPECT_TRUE(marked(1)) << "bought just now";
    EXPECT_FALSE(marked(3));
}

TEST_F(GarageSceneTest, ConfirmingWithoutTheCoinsTakesNothingAndGivesNothing) {
    // The confirmation opens only with enough coins; called straight, it must not take the
    // balance below nothing.
    gameplay& g = browse({{"TotalScore", 500}});
    click(car(4));
    // Car 4 costs 4000, so an unguarded subtraction would leave 500 - 4000 = -3500 in the save.
    g.BUYCAR();
    EXPECT_FALSE(saved().hasKey("car4"));
    EXPECT_EQ(saved().getInt("TotalScore"), 500);
    EXPECT_TRUE(enabled("maincanvas"));
}

// The video adds 100 to the saved 1100, which is exactly car 1's price of 1200, and the label
// follows. scorecount keeps the 1100 read at load, so the second buy request is still refused.
TEST_F(GarageSceneTest, VideoCoinsShowAtOnceButTheBuyTestUsesTheBalanceAtLoad) {
    browse({{"TotalScore", 1100}});
    click(car(1));
    click("buy");
    ASSERT_TRUE(enabled("notEnoughscr"));
    click("Watch_button");
    // The "player" key marks a coin video as asked for; it is gone again once the reward has been
    // paid.
    EXPECT_EQ(saved().getInt("player"), 1);
    EXPECT_TRUE(enabled("maincanvas"));
    frames(2);
    ASSERT_TRUE(sdk().showing());
    sdk().earn();
    frames();
    EXPECT_EQ(saved().getInt("TotalScore"), 1200);
    EXPECT_FALSE(saved().hasKey("player"));
    EXPECT_EQ(text("score"), "1200");
    EXPECT_EQ(garage().scorecount, 1100);
    click("buy");
    EXPECT_TRUE(enabled("notEnoughscr")) << "the cached balance decides";
}

TEST_F(GarageSceneTest, AWatchedUnlockVideoGivesTheShownCarAndAClosedOneDoesNot) {
    // 40 coins are far below car 4's price, so the car can come from the video alone.
    browse({{"TotalScore", 40}});
    click(car(4));
    click("UnlockVideo_button");
    frames(2);
    ASSERT_TRUE(sdk().showing());
    // Closed without earning: the frames that follow leave time for a reward to turn up, and none
    // may. The same button must then be able to bring a second video.
    sdk().close();
    frames(3);
    EXPECT_FALSE(saved().hasKey("car4"));
    EXPECT_FALSE(enabled("popup"));

    click("UnlockVideo_button");
    frames(2);
    ASSERT_TRUE(sdk().showing());
    sdk().earn();
    frames();
    EXPECT_EQ(saved().getInt("car4"), 1);
    EXPECT_EQ(saved().getInt("TotalScore"), 40) << "a video costs no coins";
    EXPECT_TRUE(enabled("popup"));
    EXPECT_TRUE(active("play"));
    EXPECT_FALSE(active("LockedBike"));
    click("PopupOK_button");
    EXPECT_FALSE(enabled("popup"));
    EXPECT_TRUE(enabled("maincanvas"));
}

TEST_F(GarageSceneTest, AVideoAskedForOneCarDoesNotGiveTheNextOneBrowsed) {
    browse({});
    click(car(5));
    click("UnlockVideo_button");
    frames(2);
    ASSERT_TRUE(sdk().showing());
    // The selection moves from car 5 to car 6 between the request and the reward. The reward then
    // goes to neither: not to the car now shown, nor to the one it was asked for.
    garage().nextteam(6);  // the ad covers the browser: the garage's own call stands in
    sdk().earn();
    frames(2);
    EXPECT_FALSE(saved().hasKey("car5"));
    EXPECT_FALSE(saved().hasKey("car6"));
}

struct VideoFlagCase {
    const char* name;
    int index;
    void (gameplay::*operation)();
    int expectedFlag;  ///< -1: not written
};

TEST_F(GarageSceneTest, TheVideoOperationsGiveAndTakeBackTheSelectedCar) {
    const VideoFlagCase cases[] = {
        {"given", 3, &gameplay::ifVideoWatched, 1},
        {"an eighth vehicle", 8, &gameplay::ifVideoWatched, 1},
        {"car 0 is free already", 0, &gameplay::ifVideoWatched, -1},
        {"taken back", 2, &gameplay::ifVideoNotWatched, 0},
        {"cars past 4 are never taken back", 5, &gameplay::ifVideoNotWatched, -1},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        engine.store().deleteAll();
        gameplay& g = browse({{"TotalScore", 10}});
        // Set directly rather than through a tab, since the seven tabs stop at car 6 and one case
        // needs index 8.
        gameplay::count = testCase.index;
        (g.*testCase.operation)();
        const std::string flag = "car" + std::to_string(testCase.index);
        if (testCase.expectedFlag < 0) {
            EXPECT_FALSE(saved().hasKey(flag));
        } else {
            EXPECT_EQ(saved().getInt(flag), testCase.expectedFlag);
            // The component is asked about cars 0 to 6 alone; for index 8 the saved key is the
            // whole check.
            if (testCase.index <= 6) {
                EXPECT_EQ(g.purchased(testCase.index), testCase.expectedFlag);
            }
        }
        EXPECT_EQ(saved().getInt("TotalScore"), 10);
        EXPECT_TRUE(enabled("maincanvas"));
    }
}

// The selection event counts from 1, so car 5 reports Selected_Car_6. Car 6 sends no such event.
struct PlayCase {
    int index;
    std::vector<std::string> events;
};

TEST_F(GarageSceneTest, PlayGoesToTheLevelSelectionNamingTheCar) {
    const PlayCase cases[] = {
        {0, {"Car_Selection CarNumber=0", "Selected_Car_1"}},
        {5, {"Car_Selection CarNumber=5", "Selected_Car_6"}},
        {6, {"Car_Selection CarNumber=6"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.index);
        engine.store().deleteAll();
        browse({{"car5", 1}, {"car6", 1}});
        click(car(testCase.index));
        // Throws away what browsing has recorded, such as Level_Mode, so that the events compared
        // below come from the play button.
        analytics().takeEvents();
        const auto mark = engine::log().lastSequence();
        click("play");
        EXPECT_EQ(analytics().takeEvents(), testCase.events);
        EXPECT_TRUE(sdk().showing()) << "an interstitial before the level selection";
        // The interstitial stands between the press and the level selection, so it is closed
        // before the scene is checked.
        closeAd();
        bool logged = false;
        for (const auto& line : engine::log().linesAfter(mark))
            logged = logged || line.message == "Car" + std::to_string(testCase.index);
        EXPECT_TRUE(logged);
        frames();
        EXPECT_EQ(sceneName(), "crazylevelscene");
        EXPECT_EQ(gameplay::count, testCase.index) << "the choice outlives the garage";
        EXPECT_EQ(game::chosenCar, testCase.index) << "the car the level scene places";
    }
}

TEST_F(GarageSceneTest, StoryModeStartsAtOnceWithCarZero) {
    // Uses open() because browse() would already have pressed the level mode button and left the
    // mode choice.
    open("inapppurchase", {{"OnBoardIn", 1}});
    click("StoryMode_button");
    EXPECT_EQ(saved().getInt("StoryMode"), 1);
    EXPECT_EQ(analytics().takeEvents(), (std::vector<std::string>{"Story_Mode"}));
    EXPECT_EQ(gameplay::count, 0);
    frames();
    EXPECT_EQ(sceneName(), "Loading");
}

TEST_F(GarageSceneTest, ButtonsClickAtTheGaragesVolumeAndTheMenuAndPromoLinksWork) {
    open("inapppurchase", {{"OnBoardIn", 1}});
    // Empties the list of sounds so far, so that the next reading holds just those of the
    // promotion button.
    engine.audio().takeOneShots();
    click("MoreGames_button");
    EXPECT_TRUE(engine.audio().takeOneShots().empty()) << "the promotion plays no click";
    EXPECT_EQ(engine.application().takeOpenedUrls(),
              (std::vector<std::string>{"market://details?id=com.curbside.harbourrun"}));
    click("LevelMode_button");
    click(car(2));
    const auto sounds = engine.audio().takeOneShots();
    // Two presses, level mode and a car tab, together make one click sound.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].volume, 0.8f);
    EXPECT_EQ(sounds[0].source, "AudioSrc");
    world().loadScene("inapppurchase");
    world().endFrame();
    frames();
    click("MainMenu_button");
    frames();
    EXPECT_EQ(sceneName(), "MainMenu");
}

}  // namespace
