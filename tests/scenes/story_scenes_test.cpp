/*
 * Takes the story levels through their openings, pick-ups and endings, and checks which panels,
 * cameras and people show and whether the car is held. A test writes the story level into the
 * save, enters the scene, waits out the timed steps and calls the same handlers as the cards' OK
 * buttons. Vehicles are teleported into zones instead of driven. The steps depend on elapsed
 * frames, so the order and length of the waits matter. Several tests repeat the scene with the run
 * lost, to show that a loss changes how it ends.
 */
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/render/main_camera.h"
#include "engine/render/render_components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/level/finish_zones.h"
#include "kits/vehicle/car_controls.h"
#include "tests/scenes/level_scene_fixture.h"

namespace {

using game::GameManager;

class StoryScenesTest : public testing_support::LevelSceneFixture {
  protected:
    // The keys have to be in the save before the level is entered, because the scene starts from
    // them. The extra keys are written last and so win over the first two. Keys are only set here,
    // not removed, so a value from one pass of a loop can last into the next.
    GameManager& storyLevel(int level,
                            std::initializer_list<std::pair<const char*, int>> more = {}) {
        saved().setInt("StoryMode", 1);
        saved().setInt("storylevel", level);
        for (const auto& [key, value] : more) saved().setInt(key, value);
        return enterLevel({});
    }
    // Many waits below end in .1, which adds six frames after the whole second: 4.1 s is 246
    // frames. A step due on the second has then certainly had its frame.
    void seconds(float s) { frames(static_cast<int>(std::lround(s * 60.0f))); }
    engine::GameObject& car(int level) { return object("vehicle[" + std::to_string(level) + "]"); }
    // The raw bit mask of the body; the tests expect 126 while the car is held and 0 once it is
    // free.
    int constraints(int level) {
        return car(level).getComponent<engine::Rigidbody>()->constraints();
    }
    bool seatOn(int level) { return car(level).getComponent<kits::CarControls>()->enabled(); }
    // Puts the vehicle half a unit above the place, with no rotation whatever its heading was, and
    // runs three frames so that the zone can react. It works for any place found by name, such as
    // a story spot or the ordinary pick-up.
    void driveInto(engine::GameObject& vehicle, const std::string& place) {
        vehicle.getComponent<engine::Rigidbody>()->teleport(
            object(place).transform().position() + glm::vec3{0, 0.5f, 0}, glm::quat{1, 0, 0, 0});
        frames(3);
    }
};

TEST_F(StoryScenesTest, TheFirstOpeningEndsInTheHelpUntilItHasBeenDoneOnce) {
    // The pass without the help flag comes first, since the second pass writes OnBoardMs into the
    // save.
    for (const bool helpDone : {false, true}) {
        SCOPED_TRACE(helpDone);
        GameManager& gm = helpDone ? storyLevel(0, {{"OnBoardMs", 1}}) : storyLevel(0);
        seconds(4.1f);
        ASSERT_TRUE(active("panel1"));
        gm.ok1();
        seconds(7.1f);
        EXPECT_FALSE(gm.decreasetime) << "the clock waits for the card's OK, or the help's";
        // Exactly one of the two panels may show: the tutorial while the help has not been done,
        // the level card once it has. In both cases the clock is still stopped.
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
        // No OK handler is called for this level: its opening runs by itself into a running game.
        seconds(5.1f);  // the opening hands the car over with no card
        ASSERT_EQ(gm.runState(), game::RunState::Running);
        driveInto(car(1), "Endposition[1]");
        ASSERT_EQ(constraints(1), 126);
        EXPECT_TRUE(active("fdpanel1"));
        seconds(2.1f);
        EXPECT_FALSE(active("Endposition[1]"));
        EXPECT_TRUE(active("finalPosition[1]"));
        if (lostDuringIt) {
            // Emptying the fuel bar loses the run in the middle of the scene, after the spot has
            // already changed to the destination but before the car is handed back.
            gm.FuelBar->setFillAmount(0.0f);
            frames(2);
            ASSERT_TRUE(gm.failer);
        }
        seconds(3.0f);
        // The wait covers the point where the scene would release the car. A won-through scene
        // leaves it free, with its controls on and the passenger seated; a lost run leaves it
        // frozen, without controls and with the seat empty.
        EXPECT_EQ(constraints(1), lostDuringIt ? 126 : 0);
        EXPECT_EQ(seatOn(1), !lostDuringIt);
        EXPECT_EQ(car(1).findChild("Seated")->activeInHierarchy(), !lostDuringIt);
        if (!lostDuringIt) {
            EXPECT_FALSE(car(1).findChild("AnimCamera")->activeInHierarchy());
        }
    }
}

TEST_F(StoryScenesTest, ALossWhileAPassengerBoardsShowsItsPopupOverTheDrivingView) {
    // The ordinary level goes first, before storyLevel writes StoryMode as 1; the call that enters
    // the ordinary level passes no StoryMode of its own.
    for (const bool story : {false, true}) {
        SCOPED_TRACE(story);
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
        seconds(1.0f);
        // The loss falls one second into the boarding, when the pick-up has taken over the view.
        // The popup is only usable if the main camera and its canvas are back and the fade and its
        // caption are gone.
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
        // The loss comes before the vehicle reaches the spot, so the contact happens with the run
        // already closed and must start nothing.
        if (lost) {
            runOutOfTime(gm);
        }
        // The cab is no longer the one the pick-up waits for; the spot now says "complete".
        car(1).setTag("CAR");
        // The test adds the component that reacts to the "complete" tag and links it to the
        // manager itself, then re-tags the spot, so that the contact is judged apart from the
        // pick-up.
        car(1).addComponent<game::GameSuccess>().gm = &gm;
        object("Endposition[1]").setTag("complete");
        driveInto(car(1), "Endposition[1]");
        EXPECT_EQ(active("fdpanel"), !lost);
        // By now the fade has swapped the scene: the spot and the boy are gone and the destination
        // shows. In a lost run all three are as they were.
        seconds(2.1f);
        EXPECT_EQ(active("Endposition[1]"), lost);
        EXPECT_EQ(active("finalPosition[1]"), !lost);
        EXPECT_EQ(active("boy"), lost);
        seconds(2.0f);
        EXPECT_FALSE(active("fdpanel"));
        EXPECT_FALSE(gm.levelup) << "the fade completes nothing";
    }
}

// Where a world point lands in the main view of a 16:9 screen: -1 … 1 across, -1 … 1 from the
// bottom to the top.
glm::vec2 onScreen(const engine::Camera& camera, glm::vec3 point) {
    // Undoing the camera's position and then its rotation leaves x to the right, y up and z ahead.
    const glm::vec3 local =
        glm::inverse(camera.transform().rotation()) * (point - camera.transform().position());
    // The field of view is taken as vertical and in degrees. At 60 degrees the half tangent is
    // about 0.577, so a point 10 ahead and 5.77 up lands on the top edge, and one 10.26 to the
    // side on the right edge.
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView * 0.5f));
    // Dividing by a negative depth would mirror the point into the picture. The value 9 lies
    // outside the range, so the callers' upper limits fail instead.
    if (local.z <= 0.0f) return {9.0f, 9.0f};  // behind the camera
    return {local.x / (local.z * tanHalf * 16.0f / 9.0f), local.y / (local.z * tanHalf)};
}

// Each story ending comes up from its fade soon after the cut and frames the cab whole where it
// stopped, whichever side it came in from, high in the picture; the cast stays in view above
// the win's popup once it shows (the popup's card reaches up to 0.55 of the picture's height
// above the centre).
TEST_F(StoryScenesTest, EachEndingShowsTheCabAndItsCastAboveTheWinsPopup) {
    // One ending to check. The four stops lie 4.8 units from the centre, one on each side, so each
    // level has its cab arrive from a different direction.
    struct Case {
        int level;
        const char* camera;
        const char* cast;  // who walks in the ending, or none
        glm::vec3 cameIn;  // where the cab stops, from the destination's centre
    };
    for (const Case c : {Case{0, "final2camera", "manwalk", {0, 0, -4.8f}},
                         Case{1, "camera1level1", nullptr, {-4.8f, 0, 0}},
                         Case{2, "camera4level3", "oldman2", {0, 0, 4.8f}},
                         Case{3, "camera3level4", nullptr, {4.8f, 0, 0}}}) {
        SCOPED_TRACE(c.level);
        GameManager& gm = storyLevel(c.level, {{"OnBoardMs", 1}});
        // Each level's opening has its own waits and cards, and each OK is only due once its card
        // is up. Level 1 has no card and so needs no startRun. All branches must end in a running
        // game, which the check below makes sure of.
        switch (c.level) {
            case 0:
                seconds(4.1f);
                gm.ok1();
                seconds(7.1f);
                startRun(gm);
                break;
            case 1:
                seconds(5.1f);
                break;
            case 2:
                seconds(12.1f);
                gm.ok2();
                seconds(3.1f);
                gm.ok22();
                seconds(7.1f);
                startRun(gm);
                break;
            default:
                seconds(3.1f);
                gm.ok44();
                seconds(3.1f);
                startRun(gm);
                break;
        }
        ASSERT_EQ(gm.runState(), game::RunState::Running);
        engine::GameObject& cab = car(c.level);
        engine::GameObject& destination = object("finalPosition[" + std::to_string(c.level) + "]");
        destination.setActive(true);  // the pick-up shows it
        cab.setTag("CAR");            // and re-tags the car
        frames(2);
        const glm::vec3 stop =
            destination.transform().position() + c.cameIn + glm::vec3{0, 0.5f, 0};
        // Turns the cab towards the destination's centre. quatLookAt aims the -z axis, so the half
        // turn about y brings the cab's +z axis round instead. For the first case the direction is
        // +z, and the two half turns cancel out to no rotation.
        cab.getComponent<engine::Rigidbody>()->teleport(
            stop, glm::quatLookAt(glm::normalize(-c.cameIn), glm::vec3{0, 1, 0}) *
                      glm::angleAxis(glm::pi<float>(), glm::vec3{0, 1, 0}));
        frames(3);
        ASSERT_TRUE(gm.levelup);

        seconds(1.3f);
        EXPECT_LT(object("fdpanel1").getComponent<engine::Image>()->drawnAlpha(), 0.05f)
            << "the picture is up again";
        // The view is looked up after the cut, when the ending's camera has taken over. The name
        // check keeps the framing limits from being measured through the wrong camera.
        const engine::Camera* view = engine::mainViewCamera(world());
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->gameObject().name(), c.camera);
        // Projects the eight corners of a box 1.8 wide, 1.6 high and 4.2 long in the cab's own
        // space, so its heading is included. If all corners are within the limits, the whole box
        // is.
        for (const float x : {-0.9f, 0.9f}) {
            for (const float y : {0.0f, 1.6f}) {
                for (const float z : {-2.1f, 2.1f}) {
                    const glm::vec2 at = onScreen(*view, cab.transform().transformPoint({x, y, z}));
                    EXPECT_LT(std::abs(at.x), 0.95f) << "the cab whole";
                    EXPECT_GT(at.y, 0.2f) << "in the upper part of the picture";
                    EXPECT_LT(at.y, 0.88f) << "below the top banner";
                }
            }
        }

        seconds(2.0f);
        ASSERT_TRUE(active("Success_PopUp"));
        if (!c.cast) continue;
        const engine::Transform& walker = object(c.cast).transform();
        // Checks the walker at the feet and 1.7 above them. The lower limit of 0.56 sits just over
        // the popup's top edge at 0.55, so even the feet stay uncovered.
        for (const float height : {0.0f, 1.7f}) {
            const glm::vec2 at = onScreen(*view, walker.position() + glm::vec3{0, height, 0});
            EXPECT_LT(std::abs(at.x), 0.95f) << c.cast;
            EXPECT_GT(at.y, 0.56f) << c.cast << " above the popup";
            EXPECT_LT(at.y, 0.9f) << c.cast;
        }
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
            // The opening is still at its captions here: it takes about 12 s to reach the first
            // card.
            seconds(8.5f);
            ASSERT_TRUE(active("text1"));
        }
        world().loadScene("MainMenu");
        frames(2);
        ASSERT_EQ(GameManager::inst, nullptr);
        // Ten seconds outlast the steps that were pending. One that survived the scene would run
        // with no manager, or could replace the menu with another scene.
        seconds(10.0f);  // whatever was still to come is gone with the scene
        EXPECT_EQ(world().activeScene()->name(), "MainMenu");
    }
}

}  // namespace
