/*
 * Checks how the driver's seat turns keys, gamepad, pedals and on-screen controls into the car's
 * input, and when it hands the car to a DriverBot. Tests set what is held on the engine's Input
 * and the world's DriveInputs, run frames, then read car->input or how far the car has moved. Held
 * state stays until it is cleared, so table cases reset both objects before the next one. Enabling
 * or disabling the seat decides whether player or bot can drive at all. Times are counted at 60
 * frames a second.
 */
#include "kits/vehicle/car_controls.h"

#include <gtest/gtest.h>

#include "engine/app/input.h"
#include "engine/physics/rigidbody.h"
#include "kits/vehicle/drive_inputs.h"
#include "kits/vehicle/driver_bot.h"
#include "tests/kits/kit_fixture.h"

namespace {

class CarControlsTest : public testing::Test, public testing_support::CarFixture {
  protected:
    // The seat goes on the car's own object, where the bot is added later too. The car starts half
    // a metre up, so without the settling frames the tests that measure distance would also
    // measure its drop.
    void SetUp() override {
        loadScene("Seat", [&](engine::Scene& scene) {
            buildGround(scene);
            car = &buildCar(scene, {0, 0.5f, 0});
            seat = &car->gameObject().addComponent<kits::CarControls>();
        });
        frames(60);  // settle on its springs
    }
    // This and drive() return references, so assigning {} to them lets go of everything held.
    engine::Input& input() { return engine.input(); }
    kits::DriveInputs& drive() { return kits::DriveInputs::of(world()); }
    glm::vec3 position() const { return car->transform().position(); }

    kits::Car* car = nullptr;
    kits::CarControls* seat = nullptr;
};

TEST_F(CarControlsTest, KeysGamepadAndHeldPedalsBecomeTheCarsInputs) {
    struct Case {
        const char* what;
        std::function<void(engine::Input&, kits::DriveInputs&)> hold;
        kits::CarInput expected;
    };
    using engine::Key;
    // Sources that act on the same axis are added and kept within −1 to 1. A wheel at 0.25 against
    // a stick at −1 gives −0.75, while Up together with a full pedal stays at 1 instead of
    // reaching 2.
    const Case cases[] = {
        {"Up",
         [](engine::Input& i, kits::DriveInputs&) { i.setHeld(Key::Up, true); },
         {1, 0, 0, false}},
        {"Down",
         [](engine::Input& i, kits::DriveInputs&) { i.setHeld(Key::Down, true); },
         {-1, 0, 0, false}},
        {"Space",
         [](engine::Input& i, kits::DriveInputs&) { i.setHeld(Key::Space, true); },
         {0, 0, 0, true}},
        {"stick",
         [](engine::Input& i, kits::DriveInputs&) {
             // The stick's y is pushed as well, to show that it reaches neither throttle nor
             // brake.
             i.stick = {0.5f, -0.8f};
         },
         {0, 0.5f, 0, false}},
        {"triggers",
         [](engine::Input& i, kits::DriveInputs&) {
             // The brake trigger is taken off the throttle, 0.7 − 0.2 = 0.5, and leaves the brake
             // input at 0.
             i.throttleTrigger = 0.7f;
             i.brakeTrigger = 0.2f;
         },
         {0.5f, 0, 0, false}},
        {"held pedals",
         [](engine::Input&, kits::DriveInputs& d) {
             d.held = {0.4f, -0.3f, 0.6f};
         },
         {0.4f, -0.3f, 0.6f, false}},
        {"Up with a held pedal",
         [](engine::Input& i, kits::DriveInputs& d) {
             i.setHeld(Key::Up, true);
             d.held.throttle = 1.0f;
         },
         {1, 0, 0, false}},
        {"on-screen controls",
         [](engine::Input&, kits::DriveInputs& d) {
             d.screen = {-1.0f, 0.6f, 0.0f};
         },
         {-1, 0.6f, 0, false}},
        {"an on-screen wheel against the stick",
         [](engine::Input& i, kits::DriveInputs& d) {
             i.stick.x = -1.0f;
             d.screen.steer = 0.25f;
         },
         {0, -0.75f, 0, false}},
    };
    for (const Case& c : cases) {
        c.hold(input(), drive());
        frames(1);
        EXPECT_FLOAT_EQ(car->input.throttle, c.expected.throttle) << c.what;
        EXPECT_FLOAT_EQ(car->input.steer, c.expected.steer) << c.what;
        EXPECT_FLOAT_EQ(car->input.brake, c.expected.brake) << c.what;
        EXPECT_EQ(car->input.handbrake, c.expected.handbrake) << c.what;
        input() = {};
        drive() = {};
    }
}

// Left and Right, and the steering buttons on screen, are on or off: the seat turns them in at
// a hand's pace and lets them come back; what a stick or the on-screen wheel holds is the
// steer at once.
TEST_F(CarControlsTest, OnOrOffSteeringEasesInAndBackWhileAStickSteersAtOnce) {
    struct Case {
        const char* what;
        std::function<void(engine::Input&, kits::DriveInputs&, bool)> hold;  // held or let go
        bool eased;
    };
    using engine::Key;
    const Case cases[] = {
        {"Right", [](engine::Input& i, kits::DriveInputs&, bool on) { i.setHeld(Key::Right, on); },
         true},
        {"the steering buttons",
         [](engine::Input&, kits::DriveInputs& d, bool on) {
             // Differs from the on-screen wheel case in the last field alone: true has the seat
             // ease the steer in, false passes it on at once.
             d.screen = {0, on ? 1.0f : 0.0f, 0, true};
         },
         true},
        {"the stick",
         [](engine::Input& i, kits::DriveInputs&, bool on) { i.stick.x = on ? 1.0f : 0.0f; },
         false},
        {"the on-screen wheel",
         [](engine::Input&, kits::DriveInputs& d, bool on) {
             d.screen = {0, on ? 1.0f : 0.0f, 0, false};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hold(input(), drive(), true);
        frames(1);
        if (c.eased) {
            EXPECT_GT(car->input.steer, 0.0f);
            EXPECT_LT(car->input.steer, 0.1f) << "not the whole lock at once";
            // The cast drops part frames. With a ramp of 0.25 s each half is 7.5 frames, run as 7,
            // so the 2 added to the second half make sure the ramp's 15 frames are over before the
            // full lock is checked.
            frames(static_cast<int>(seat->steerRampSeconds * 60.0f * 0.5f));
            EXPECT_GT(car->input.steer, 0.35f);
            EXPECT_LT(car->input.steer, 0.65f) << "half way after half the ramp";
            frames(static_cast<int>(seat->steerRampSeconds * 60.0f * 0.5f) + 2);
        }
        // Reached after a single frame by the sources that are not eased, and after the whole ramp
        // by the others.
        EXPECT_FLOAT_EQ(car->input.steer, 1.0f) << "at a standstill the whole lock";
        c.hold(input(), drive(), false);
        frames(1);
        if (c.eased) {
            EXPECT_GT(car->input.steer, 0.8f) << "let go, the wheel comes back";
            frames(static_cast<int>(seat->steerReturnSeconds * 60.0f) + 1);
        }
        EXPECT_FLOAT_EQ(car->input.steer, 0.0f);
        input() = {};
        drive() = {};
    }
}

// The faster the car, the less lock a held key gives: at town speed it asks for a turn a
// driver can hold through a crossing, not the wheel's full lock.
TEST_F(CarControlsTest, AHeldKeyGivesLessLockAsSpeedRises) {
    float settled[3] = {};
    const float speeds[3] = {2.0f, 6.0f, 14.0f};  // m/s
    for (int k = 0; k < 3; ++k) {
        // This sets the starting speed only. The car then coasts without throttle for 61 frames,
        // so the lock is read at whatever speed is left, and the checks compare the runs with each
        // other more than with fixed numbers.
        car->gameObject().getComponent<engine::Rigidbody>()->setVelocity({0, 0, speeds[k]});
        input().setHeld(engine::Key::Right, true);
        drive().held.throttle = 0.0f;
        frames(1);
        const float v = car->speed();
        for (int i = 0; i < 60; ++i) frames(1);  // past the ramp
        settled[k] = car->input.steer;
        SCOPED_TRACE(v);
        input() = {};
        drive() = {};
        // A second with nothing held lets the steer come back to the middle, so the next speed
        // does not start with lock left over from this one.
        frames(60);
        placeCar(*car, {0, 0.1f, 0});
    }
    EXPECT_GT(settled[0], 0.9f) << "near a standstill nearly the whole lock";
    EXPECT_LT(settled[1], settled[0]);
    EXPECT_LT(settled[2], settled[1] * 0.6f);
    EXPECT_GT(settled[2], 0.0f);
}

TEST_F(CarControlsTest, SwitchedOffTheSeatDrivesNothingAndLetsGoOfWhatWasHeld) {
    seat->setEnabled(false);
    input().setHeld(engine::Key::Up, true);
    const glm::vec3 parked = position();
    frames(240);
    EXPECT_LT(glm::length(position() - parked), 0.05f) << "the key is down all along";

    // Up has been held since before, so the seat picks it up without a new press.
    seat->setEnabled(true);
    frames(120);
    EXPECT_GT(position().z - parked.z, 3.0f);
    // No frame runs between this and the check, so switching off has to clear the throttle itself.
    seat->setEnabled(false);
    EXPECT_FLOAT_EQ(car->input.throttle, 0.0f) << "what was held is let go at once";
}

TEST_F(CarControlsTest, ABotDrivesFromTheSeatAndWaitsWhileItIsSwitchedOff) {
    auto& bot = car->gameObject().addComponent<kits::DriverBot>();
    seat->setEnabled(false);
    bot.driveTo({0, 0, 60});
    // 180 frames are 3 s, longer than the 2.5 s standstill that counts as a jam, so the bot must
    // not count time while the seat is off.
    frames(180);  // a bot that counted this standstill as a jam would be backing out now
    EXPECT_LT(glm::length(position() - glm::vec3{0, position().y, 0}), 0.05f);

    // Down stays held for the rest of the test. It is ignored while the bot drives and takes
    // effect once the bot stops, which is why the last check expects a throttle of −1.
    input().setHeld(engine::Key::Down, true);  // the player's hands do not count while it drives
    seat->setEnabled(true);
    frames(60);
    EXPECT_GT(position().z, 1.0f) << "straight off ahead, not backing out of a jam it never was in";
    EXPECT_TRUE(seat->piloted());
    frames(60 * 15);
    EXPECT_TRUE(bot.hasArrived());
    EXPECT_GT(position().z, 50.0f);

    // The seat is the player's as soon as stop() returns, but the held key reaches the car on the
    // next frame.
    bot.stop();
    EXPECT_FALSE(seat->piloted()) << "the seat is the player's again";
    frames(1);
    EXPECT_FLOAT_EQ(car->input.throttle, -1.0f);
}

TEST_F(CarControlsTest, ABotInACarHeldInPlaceWaitsAndDrivesOnOnceLetGo) {
    auto& bot = car->gameObject().addComponent<kits::DriverBot>();
    auto& body = *car->gameObject().getComponent<engine::Rigidbody>();
    // Here the seat stays on and the body is what cannot move, so the bot has to tell being held
    // in place from being stuck against something.
    body.setConstraints(engine::constraints::kFreezeAll);
    bot.driveTo({0, 0, 60});
    // Past the standstill that counts as a jam (2.5 s), into what would be its backing out.
    frames(200);
    body.setConstraints(engine::constraints::kNone);
    // Two frames are enough to see the sign of the throttle: a bot that had taken the 200 frames,
    // about 3.3 s, for a jam would be reversing by now.
    frames(2);
    EXPECT_GT(car->input.throttle, 0.0f) << "not backing out of a jam it never was in";
    frames(60);
    EXPECT_GT(position().z, 1.0f);
}

}  // namespace
