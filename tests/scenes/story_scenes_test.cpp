/*
 * Plays the story levels' timed scenes on the full level scene: the openings, the pick-ups, the
 * fade to the destination, and what a loss or a scene change does to them. A test saves the story
 * level, enters the scene, waits out the opening and drops the vehicle on a marker. The checks
 * then follow panels, markers, car constraints and the seat at set times. Many tests loop over two
 * cases in one body, entering the level afresh for each.
 */
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "game/level/finish_zones.h"
#include "kits/vehicle/car_controls.h"
#include "tests/scenes/level_scene_fixture.h"

namespace {

using game::GameManager;

class StoryScenesTest : public testing_support::LevelSceneFixture {
  protected:
    // The values are saved before the level is entered, so the scene starts with them in place.
    // Extra pairs are written last and can override the first two. Nothing here clears a key
    // again, so a later pass of a loop can still find it set.
    GameManager& storyLevel(int level,
                            std::initializer_list<std::pair<const char*, int>> more = {}) {
        saved().setInt("StoryMode", 1);
        saved().setInt("storylevel", level);
        for (const auto& [key, value] : more) saved().setInt(key, value);
        return enterLevel({});
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // The vehicle's index is the story level's number, so level 1 drives vehicle[1].
    engine::GameObject& car(int level) { return object("vehicle[" + std::to_string(level) + "]"); }
    int constraints(int level) {
        return car(level).getComponent<engine::Rigidbody>()->constraints();
    }
    bool seatOn(int level) { return car(level).getComponent<kits::CarControls>()->enabled(); }
    // Sets the vehicle half a unit above the marker with no rotation, then runs three frames for
    // the arrival to register.
    void driveInto(engine::GameObject& vehicle, const std::string& place) {
        vehicle.getComponent<engine::Rigidbody>()->teleport(
            object(place).transform().position() + glm::vec3{0, 0.5f, 0}, glm::quat{1, 0, 0, 0});
        frames(3);
    }
};

TEST_F(StoryScenesTest, TheFirstOpeningEndsInTheHelpUntilItHasBeenDoneOnce) {
    for (const bool helpDone : {false, true}) {
        SCOPED_TRACE(helpDone);
        // The pass without the saved key comes first, before the other pass writes it.
        GameManager& gm = helpDone ? storyLevel(0, {{"OnBoardMs", 1}}) : storyLevel(0);
        seconds(4.1f);
        ASSERT_TRUE(active("panel1"));
        gm.ok1();
        seconds(7.1f);
        EXPECT_FALSE(gm.decreasetime) << "the clock waits for the card's OK, or the help's";
        // Exactly one of the two panels follows the opening: the help the first time, the level
        // card afterwards.
        EXPECT_EQ(active("tutorialPanel"), !helpDone);
        EXPECT_EQ(active("LvlInfo_PopUp"), helpDone);
        EXPECT_TRUE(active("Endposition[0]"));
        EXPECT_FALSE(active("phoneMan"));
    }
}

TEST_F(StoryScenesTest, APickUpSceneHandsTheCarBackUnlessTheRunEndedDuringIt) {
    for (const bool lostDuringIt : {false, true}) {
        SCOPED_TRACE(lostDuringIt);
        GameManager& gm = storyLevel(1);
        seconds(5.1f);  // the opening hands the car over with no card
        ASSERT_EQ(gm.runState(), game::RunState::Running);
        driveInto(car(1), "Endposition[1]");
        // In these tests 126 is the constraint value of a held car and 0 that of a free one.
        ASSERT_EQ(constraints(1), 126);
        EXPECT_TRUE(active("fdpanel1"));
        seconds(2.1f);
        EXPECT_FALSE(active("Endposition[1]"));
        EXPECT_TRUE(active("finalPosition[1]"));
        if (lostDuringIt) {
            // The loss falls between the marker swap and the handover: the next marker is already
            // showing, but the car is still held.
            gm.FuelBar->setFillAmount(0.0f);
            frames(2);
            ASSERT_TRUE(gm.failer);
        }
        seconds(3.0f);
        // About 5.1 s after arrival the scene would have freed the car. After a loss it stays
        // held, with the seat off and no seated passenger.
        EXPECT_EQ(constraints(1), lostDuringIt ? 126 : 0);
        EXPECT_EQ(seatOn(1), !lostDuringIt);
        EXPECT_EQ(car(1).findChild("Seated")->activeInHierarchy(), !lostDuringIt);
        if (!lostDuringIt) {
            EXPECT_FALSE(car(1).findChild("AnimCamera")->activeInHierarchy());
        }
    }
}

TEST_F(StoryScenesTest, ALossWhileAPassengerBoardsShowsItsPopupOverTheDrivingView) {
    for (const bool story : {false, true}) {
        SCOPED_TRACE(story);
        // Pointers, because each branch fills them from a different scene; the checks after the
        // branch are shared by both kinds of level.
        GameManager* gm = nullptr;
        engine::GameObject* vehicle = nullptr;
        std::string spot;
        if (story) {
            gm = &storyLevel(1);
            seconds(5.1f);
            vehicle = &car(1);
            spot = "Endposition[1]";
        } else {
            gm = &enterLevel({{"Level", 0}, {"OnBoardMs", 1}});
            startRun(*gm);
            vehicle = &object("Player[0]");
            spot = "PickUp";
        }
        driveInto(*vehicle, spot);
        ASSERT_EQ(vehicle->getComponent<engine::Rigidbody>()->constraints(), 126);
        // One second in, the car is held and the passenger is still boarding, so the loss
        // interrupts the scene.
        seconds(1.0f);
        runOutOfTime(*gm);
        seconds(2.0f);
        // Every second loss of the app's run offers the skip instead.
        EXPECT_TRUE(active("Failed_PopUp") || active("SkipLevel_PopUp"));
        EXPECT_TRUE(object("othercanvas").getComponent<engine::Canvas>()->enabled());
        EXPECT_TRUE(active("MainCamera"));
        EXPECT_FALSE(active("fdpanel1"));
        EXPECT_FALSE(active("TextgoHospital"));
        EXPECT_EQ(vehicle->getComponent<engine::Rigidbody>()->constraints(), 126)
            << "the lost run's car stays where it was held";
    }
}

TEST_F(StoryScenesTest, AVehicleMeetingCompleteFadesToTheDestinationOnlyWhileTheRunIsOpen) {
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost);
        GameManager& gm = storyLevel(1);
        seconds(5.1f);
        if (lost) {
            runOutOfTime(gm);
        }
        // The cab is no longer the one the pick-up waits for; the spot now says "complete".
        car(1).setTag("CAR");
        // The tag, the component with its manager and the marker's tag must all be set before the
        // vehicle arrives, since the arrival is what triggers the fade.
        car(1).addComponent<game::GameSuccess>().gm = &gm;
        object("Endposition[1]").setTag("complete");
        driveInto(car(1), "Endposition[1]");
        EXPECT_EQ(active("fdpanel"), !lost);
        seconds(2.1f);
        // On an open run the fade swaps the markers and hides the boy; on a lost run all three
        // stay as they were.
        EXPECT_EQ(active("Endposition[1]"), lost);
        EXPECT_EQ(active("finalPosition[1]"), !lost);
        EXPECT_EQ(active("boy"), lost);
        seconds(2.0f);
        EXPECT_FALSE(active("fdpanel"));
        EXPECT_FALSE(gm.levelup) << "the fade completes nothing";
    }
}

TEST_F(StoryScenesTest, LeavingTheSceneDropsTheStorysScenesHalfway) {
    // Mid-opening (story level 2's captions) and mid-pick-up (story level 0's fade).
    for (const int level : {2, 0}) {
        SCOPED_TRACE(level);
        GameManager& gm = storyLevel(level, {{"OnBoardMs", 1}});
        if (level == 0) {
            seconds(4.1f);
            gm.ok1();
            seconds(7.1f);
            startRun(gm);
            driveInto(car(0), "Endposition[0]");
            seconds(1.0f);
            ASSERT_TRUE(active("fdpanel1"));
        } else {
            seconds(8.5f);
            ASSERT_TRUE(active("text1"));
        }
        world().loadScene("MainMenu");
        frames(2);
        // With the manager gone, the 10 s that follow would expose any leftover step that still
        // acted or changed the scene.
        ASSERT_EQ(GameManager::inst, nullptr);
        seconds(10.0f);  // whatever was still to come is gone with the scene
        EXPECT_EQ(world().activeScene()->name(), "MainMenu");
    }
}

}  // namespace
