#include <gtest/gtest.h>

#include "engine/app/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/level/control_type_panel.h"
#include "game/state/save_keys.h"
#include "kits/roads/road_network.h"
#include "kits/vehicle/car.h"
#include "kits/vehicle/drive_inputs.h"
#include "kits/vehicle/touch_drive_controls.h"
#include "tests/scenes/level_scene_fixture.h"

namespace {

using testing_support::GameManager;

// The level scene's on-screen driving controls, held by fingers as a phone reports them.
class LevelSceneControlsTest : public testing_support::LevelSceneFixture {
  protected:
    engine::Input& input() { return engine.input(); }
    /// Puts finger `id` on the named control, `offset` points from its centre.
    void touch(long long id, const std::string& control, glm::vec2 offset = {0, 0}) {
        engine.ui().layout();
        const auto rect = engine.ui().rectOf(object(control));
        ASSERT_TRUE(rect) << control;
        input().setTouch(id, rect->center() + offset);
    }
    kits::Car& car() { return *object("Player[0]").getComponent<kits::Car>(); }
    /// Presses a button of the interface as a player would.
    void click(const std::string& name) {
        auto* button = object(name).getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(engine.ui().click(*button), std::nullopt) << name;
    }
    GameManager& running() {
        GameManager& gm = enterLevel({{"Level", 2}, {"OnBoardMs", 1}});
        startRun(gm);
        return gm;
    }
};

TEST_F(LevelSceneControlsTest, APedalHeldByAFingerDrivesAndLettingGoStopsTheThrottle) {
    running();
    touch(3, "Accelerator");
    frames(90);
    EXPECT_FLOAT_EQ(car().input.throttle, 1.0f);
    EXPECT_GT(car().speed(), 2.0f);

    input().releaseTouch(3);
    frames(2);
    EXPECT_FLOAT_EQ(car().input.throttle, 0.0f);
    EXPECT_FLOAT_EQ(kits::DriveInputs::of(world()).screen.throttle, 0.0f);

    // The brake pedal brakes and then reverses, as Down does.
    touch(4, "Brake");
    frames(2);
    EXPECT_FLOAT_EQ(car().input.throttle, -1.0f);
}

TEST_F(LevelSceneControlsTest, TwoFingersHoldAPedalAndSteerAtOnceWithEachScheme) {
    struct Case {
        const char* choice;  // the settings' button
        const char* steering;
        glm::vec2 offset;
        float steer;  // expected, at least this far (sign included)
    };
    // The buttons are on or off, so the seat eases them in: after three frames they are on the
    // way; the wheel steers as far as it is dragged at once.
    for (const Case& c : {Case{"ButtonControls", "SteerRight", {0, 0}, 0.05f},
                          Case{"ButtonControls", "SteerLeft", {0, 0}, -0.05f},
                          Case{"Steeringwheel", "SteeringWheel", {-90, 0}, -0.7f},
                          Case{"Steeringwheel", "SteeringWheel", {100, 0}, 0.8f}}) {
        running();
        click("ControlsButton");
        click(c.choice);
        input().releaseAllTouches();
        touch(1, "Accelerator");
        touch(2, c.steering, c.offset);
        frames(3);
        EXPECT_FLOAT_EQ(car().input.throttle, 1.0f) << c.choice << " " << c.offset.x;
        if (c.steer > 0) {
            EXPECT_GE(car().input.steer, c.steer) << c.choice << " " << c.offset.x;
        } else {
            EXPECT_LE(car().input.steer, c.steer) << c.choice << " " << c.offset.x;
        }
        input().releaseAllTouches();
    }
}

TEST_F(LevelSceneControlsTest, TheWheelKeepsTheFingerThatTookItAndIgnoresThePedalsFinger) {
    running();
    click("ControlsButton");
    click("Steeringwheel");
    touch(5, "SteeringWheel");
    frames(1);
    touch(5, "SteeringWheel", {400, 0});  // dragged far past its edge: still full lock
    touch(6, "Accelerator");
    frames(2);
    EXPECT_FLOAT_EQ(car().input.steer, 1.0f);
    const auto* knob = object("Knob").getComponent<engine::RectTransform>();
    EXPECT_GT(knob->anchoredPosition.x, 50.0f) << "the knob shows full right lock";
    input().releaseTouch(5);
    frames(2);
    EXPECT_FLOAT_EQ(car().input.steer, 0.0f);
    EXPECT_FLOAT_EQ(knob->anchoredPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(car().input.throttle, 1.0f);
}

// The on-screen Reset button is the R key: a car standing on the pavement is set back in the
// lane beside it.
TEST_F(LevelSceneControlsTest, TheResetButtonSetsTheCarBackInItsLane) {
    running();
    const auto* roads = world().findObjectOfType<kits::RoadNetwork>();
    ASSERT_NE(roads, nullptr);
    auto* body = car().gameObject().getComponent<engine::Rigidbody>();
    const glm::vec3 start = car().transform().position();
    body->teleport(start + glm::vec3{5.5f, 0.2f, 0}, car().transform().rotation());
    frames(30);
    ASSERT_GT(roads->distanceFromStreets(car().transform().position()), 8.0f) << "on the pavement";
    click("Reset_button");
    frames(2);
    EXPECT_NEAR(roads->distanceFromStreets(car().transform().position()), roads->laneOffset, 0.1f);
    frames(30);
    EXPECT_EQ(car().wheelsOnGround(), 4) << "set down on its wheels";
}

TEST_F(LevelSceneControlsTest, TiltSteersWhereTheDeviceReportsIt) {
    running();
    click("ControlsButton");
    click("Accelerometer");
    EXPECT_FALSE(active("SteerLeft"));
    EXPECT_FALSE(active("SteeringWheel"));
    input().tilt = -0.4f;
    frames(2);
    EXPECT_FLOAT_EQ(car().input.steer, -0.4f);
    input().tilt.reset();
    frames(2);
    EXPECT_FLOAT_EQ(car().input.steer, 0.0f);
}

TEST_F(LevelSceneControlsTest, TheSettingsChoiceGreysThePanelAndIsRememberedByTheNextLevel) {
    running();
    EXPECT_FALSE(active("Steeringwheel"));
    click("ControlsButton");
    EXPECT_TRUE(active("ButtonControls"));
    EXPECT_TRUE(active("Accelerometer"));
    EXPECT_TRUE(active("Steeringwheel"));
    EXPECT_FALSE(object("settingpanel").getComponent<engine::CanvasGroup>()->interactable);
    const auto caption = [&](const char* choice) {
        return object(choice).findChild("Label")->getComponent<engine::Text>()->text;
    };
    const auto current = [&] { return object("CurrentChoice").getComponent<engine::Text>()->text; };
    EXPECT_EQ(current(), "Steering: Buttons");
    EXPECT_EQ(caption("ButtonControls"), "✓ Buttons");
    click("Steeringwheel");
    EXPECT_FALSE(active("Steeringwheel"));
    EXPECT_TRUE(object("settingpanel").getComponent<engine::CanvasGroup>()->interactable);
    EXPECT_EQ(saved().getInt(game::keys::kControlType), 2);
    EXPECT_EQ(current(), "Steering: Wheel");
    EXPECT_EQ(caption("Steeringwheel"), "✓ Wheel");
    EXPECT_EQ(caption("ButtonControls"), "Buttons");

    // The scene again, as the next level or a restart loads it.
    running();
    EXPECT_EQ(current(), "Steering: Wheel");
    EXPECT_TRUE(active("SteeringWheel"));
    EXPECT_FALSE(active("SteerRight"));
    touch(1, "SteeringWheel", {100, 0});
    frames(2);
    EXPECT_GT(car().input.steer, 0.5f);
}

TEST_F(LevelSceneControlsTest, NothingDrivesWhileTheDrivingControlsAreOff) {
    // Where the pedal and the right button are on screen (hidden controls have no place).
    running();
    touch(1, "Accelerator");
    touch(2, "SteerRight");
    const auto fingers = input().touches();
    input().releaseAllTouches();

    GameManager& gm = enterLevel({{"Level", 2}, {"OnBoardMs", 1}});
    // Behind the level-info popup: fingers resting where the pedal and the button will be.
    for (const auto& [id, at] : fingers) input().setTouch(id, at);
    frames(90);
    EXPECT_FLOAT_EQ(car().input.throttle, 0.0f);
    EXPECT_LT(std::abs(car().speed()), 0.2f);

    startRun(gm);
    frames(2);
    EXPECT_FLOAT_EQ(car().input.throttle, 1.0f);  // the same fingers drive once it starts

    // A loss takes the controls away with the fingers still on them.
    runOutOfTime(gm);
    frames(2);
    EXPECT_FLOAT_EQ(car().input.throttle, 0.0f);
    EXPECT_FLOAT_EQ(car().input.steer, 0.0f);
    EXPECT_FLOAT_EQ(kits::DriveInputs::of(world()).screen.throttle, 0.0f);
}

}  // namespace
