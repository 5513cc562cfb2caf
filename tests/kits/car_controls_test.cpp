/*
 * Drives a real car in a physics scene to check how the player's input and a driver bot share the
 * one seat. Input set on the engine is turned by CarControls into the car's throttle, steer, brake
 * and handbrake when a frame runs, so the tests set input, step frames and then read the car. The
 * later tests switch the seat or freeze the body while a DriverBot has a destination, and check
 * that the waiting is not taken for a jam.
 */
#include "kits/vehicle/car_controls.h"

#include <gtest/gtest.h>

#include "engine/app/input.h"
#include "engine/physics/rigidbody.h"
#include "kits/vehicle/driver_bot.h"
#include "tests/kits/kit_fixture.h"

namespace {

// The test body and the engine share one object: CarFixture brings the engine and the scene
// builders, and the pointers below refer to components owned by the loaded scene.
class CarControlsTest : public testing::Test, public testing_support::CarFixture {
  protected:
    void SetUp() override {
        loadScene("Seat", [&](engine::Scene& scene) {
            buildGround(scene);
            car = &buildCar(scene, {0, 0.5f, 0});
            seat = &car->gameObject().addComponent<kits::CarControls>();
        });
        frames(60);  // settle on its springs
    }
    engine::Input& input() { return engine.input(); }
    glm::vec3 position() const { return car->transform().position(); }

    kits::Car* car = nullptr;
    kits::CarControls* seat = nullptr;
};

TEST_F(CarControlsTest, KeysGamepadAndHeldPedalsBecomeTheCarsInputs) {
    // One row sets some input and names the complete result, so an input that leaks into another
    // channel fails too.
    struct Case {
        const char* what;
        std::function<void(engine::Input&)> hold;
        kits::CarInput expected;
    };
    using engine::Key;
    // Sources for the same channel add up and the sum is limited to 1. The triggers give 0.7 - 0.2
    // = 0.5, Left with a screen steer of 0.25 gives -1 + 0.25 = -0.75, and Up with a full held
    // pedal stays at 1 instead of 2. The stick steers by x; its y of -0.8 leaves the throttle at
    // 0.
    const Case cases[] = {
        {"Up", [](engine::Input& i) { i.setHeld(Key::Up, true); }, {1, 0, 0, false}},
        {"Down", [](engine::Input& i) { i.setHeld(Key::Down, true); }, {-1, 0, 0, false}},
        {"Left", [](engine::Input& i) { i.setHeld(Key::Left, true); }, {0, -1, 0, false}},
        {"Right", [](engine::Input& i) { i.setHeld(Key::Right, true); }, {0, 1, 0, false}},
        {"Space", [](engine::Input& i) { i.setHeld(Key::Space, true); }, {0, 0, 0, true}},
        {"stick",
         [](engine::Input& i) {
             i.stick = {0.5f, -0.8f};
         },
         {0, 0.5f, 0, false}},
        {"triggers",
         [](engine::Input& i) {
             i.throttleTrigger = 0.7f;
             i.brakeTrigger = 0.2f;
         },
         {0.5f, 0, 0, false}},
        {"held pedals",
         [](engine::Input& i) {
             i.heldDrive = {0.4f, -0.3f, 0.6f};
         },
         {0.4f, -0.3f, 0.6f, false}},
        {"Up with a held pedal",
         [](engine::Input& i) {
             i.setHeld(Key::Up, true);
             i.heldDrive.throttle = 1.0f;
         },
         {1, 0, 0, false}},
        {"on-screen controls",
         [](engine::Input& i) {
             i.screenDrive = {-1.0f, 0.6f, 0.0f};
         },
         {-1, 0.6f, 0, false}},
        {"an on-screen steer against Left",
         [](engine::Input& i) {
             i.setHeld(Key::Left, true);
             i.screenDrive.steer = 0.25f;
         },
         {0, -0.75f, 0, false}},
    };
    for (const Case& c : cases) {
        c.hold(input());
        frames(1);
        EXPECT_FLOAT_EQ(car->input.throttle, c.expected.throttle) << c.what;
        EXPECT_FLOAT_EQ(car->input.steer, c.expected.steer) << c.what;
        EXPECT_FLOAT_EQ(car->input.brake, c.expected.brake) << c.what;
        EXPECT_EQ(car->input.handbrake, c.expected.handbrake) << c.what;
        // Clears keys, stick, triggers and pedals together, or the next row would add to what this
        // one held.
        input() = {};
    }
}

TEST_F(CarControlsTest, SwitchedOffTheSeatDrivesNothingAndLetsGoOfWhatWasHeld) {
    seat->setEnabled(false);
    input().setHeld(engine::Key::Up, true);
    const glm::vec3 parked = position();
    // Four seconds with Up held: a seat that still listened would have driven well past the 5 cm
    // allowed for settling.
    frames(240);
    EXPECT_LT(glm::length(position() - parked), 0.05f) << "the key is down all along";

    seat->setEnabled(true);
    frames(120);
    EXPECT_GT(position().z - parked.z, 3.0f);
    seat->setEnabled(false);
    // No frame runs between switching off and this check, so the throttle has to be cleared by the
    // switch itself and not by a later update.
    EXPECT_FLOAT_EQ(car->input.throttle, 0.0f) << "what was held is let go at once";
}

TEST_F(CarControlsTest, ABotDrivesFromTheSeatAndWaitsWhileItIsSwitchedOff) {
    auto& bot = car->gameObject().addComponent<kits::DriverBot>();
    seat->setEnabled(false);
    bot.driveTo({0, 0, 60});
    // Three seconds, longer than the 2.5 s standstill that counts as a jam.
    frames(180);  // a bot that counted this standstill as a jam would be backing out now
    // The car's own height stands on both sides of the difference, so only movement along the
    // ground is measured.
    EXPECT_LT(glm::length(position() - glm::vec3{0, position().y, 0}), 0.05f);

    // Down would ask for a throttle of -1, so any forward movement below must come from the bot.
    input().setHeld(engine::Key::Down, true);  // the player's hands do not count while it drives
    seat->setEnabled(true);
    frames(60);
    EXPECT_GT(position().z, 1.0f) << "straight off ahead, not backing out of a jam it never was in";
    EXPECT_TRUE(seat->piloted());
    frames(60 * 15);
    EXPECT_TRUE(bot.hasArrived());
    EXPECT_GT(position().z, 50.0f);

    // Stopping the bot frees the seat at once, but the car's input changes with the next frame.
    // Down is still held from before, hence the full reverse expected there.
    bot.stop();
    EXPECT_FALSE(seat->piloted()) << "the seat is the player's again";
    frames(1);
    EXPECT_FLOAT_EQ(car->input.throttle, -1.0f);
}

TEST_F(CarControlsTest, ABotInACarHeldInPlaceWaitsAndDrivesOnOnceLetGo) {
    auto& bot = car->gameObject().addComponent<kits::DriverBot>();
    auto& body = *car->gameObject().getComponent<engine::Rigidbody>();
    // Freezing the body holds the car while seat and bot stay enabled, unlike the test above where
    // the seat was off.
    body.setConstraints(engine::constraints::kFreezeAll);
    bot.driveTo({0, 0, 60});
    // Past the standstill that counts as a jam (2.5 s), into what would be its backing out.
    frames(200);
    body.setConstraints(engine::constraints::kNone);
    // Two frames are enough to see which way the bot sets off, before any backing out could finish
    // and hide itself.
    frames(2);
    EXPECT_GT(car->input.throttle, 0.0f) << "not backing out of a jam it never was in";
    frames(60);
    EXPECT_GT(position().z, 1.0f);
}

}  // namespace
