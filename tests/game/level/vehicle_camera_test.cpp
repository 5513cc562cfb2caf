#include "game/level/vehicle_camera.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/level/close_camera_look.h"
#include "tests/support/engine_fixture.h"

namespace {

constexpr int kBuildingLayer = 9;

// The angle between two orientations, in radians.
float apart(glm::quat a, glm::quat b) {
    // A quaternion and its negative are the same rotation, so the absolute value picks the smaller
    // angle. The dot product is the cosine of half the angle: 0.7071 gives 0.785, doubled to
    // 1.571, a right angle. Without the upper limit, rounding just above 1 would make acos return
    // NaN.
    return 2.0f * std::acos(std::min(std::abs(glm::dot(a, b)), 1.0f));
}

class VehicleCameraTest : public testing::Test, public testing_support::EngineFixture {
  protected:
    // A car (an object facing +Z, with `views` fixed viewpoints), a wall on the buildings layer
    // and the follow camera.
    void build(int views, engine::layers::Mask mask) {
        loadScene("Camera", [&, views, mask](engine::Scene& scene) {
            car = &scene.createObject("Car");
            auto& switcher = car->addComponent<game::camswitch>();
            for (int i = 0; i < views; ++i) {
                auto& view = car->createChild("View" + std::to_string(i));
                const float n = static_cast<float>(i);
                view.transform().setLocalPosition({0.0f, 1.0f + n, 2.0f});
                view.transform().setLocalEulerAngles({10.0f * (n + 1.0f), 0.0f, 0.0f});
                switcher.cameraSwitchView.push_back(&view);
            }
            wall = &scene.createObject("Wall");
            wall->setLayer(kBuildingLayer);
            wall->addComponent<engine::BoxCollider>().size = {20.0f, 20.0f, 1.0f};
            wall->setActive(false);
            auto& rig = scene.createObject("MainCam");
            camera = &rig.addComponent<game::VehicleCamera>();
            camera->target = car;
            camera->distance = 8.0f;
            camera->height = 1.5f;
            camera->Angle = 15.0f;
            camera->smooth = 0.3f;
            camera->lineOfSightMask = mask;
            eye = &rig.createChild("MainCamera");
            eye->addComponent<game::CloseCameraLook>();
        });
        frames(2);
    }
    glm::vec3 lookPoint() const { return car->transform().position() + glm::vec3{0, 1.5f, 0}; }
    float cameraDistance() const {
        return glm::length(camera->transform().position() - lookPoint());
    }
    float cameraYaw() const {
        const glm::vec3 f = camera->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    engine::GameObject* car = nullptr;
    engine::GameObject* wall = nullptr;
    game::VehicleCamera* camera = nullptr;
    engine::GameObject* eye = nullptr;  ///< the drawing camera under the rig
};

TEST_F(VehicleCameraTest, SitsBehindAndAboveTheCarAtTheFixedTilt) {
    build(0, engine::layers::mask(kBuildingLayer));
    const glm::vec3 at = camera->transform().position();
    EXPECT_NEAR(cameraDistance(), 8.0f, 1e-3f);
    EXPECT_LT(at.z, -7.0f);  // behind a car facing +Z
    // The tilt lifts the camera by 8 × sin 15°, about 2.07, to a height near 3.57, and leaves 8 ×
    // cos 15°, about 7.73, behind the car, hence the -7 limit above.
    EXPECT_NEAR(at.y, 1.5f + 8.0f * std::sin(glm::radians(15.0f)), 1e-3f);
    EXPECT_NEAR(camera->transform().eulerAngles().x, 15.0f, 1e-2f);
}

TEST_F(VehicleCameraTest, PullsInFrontOfABuildingAndBackOutWhenItIsGone) {
    build(0, engine::layers::mask(kBuildingLayer));
    // The wall's near face 4 m behind the car, across the line of sight.
    wall->transform().setPosition({0.0f, 0.0f, -4.5f});
    wall->setActive(true);
    frames(2);
    EXPECT_LT(cameraDistance(), 8.0f - 1.0f);
    EXPECT_GT(camera->transform().position().z, -4.0f - 1e-3f);  // on the car's side of it
    EXPECT_NEAR(camera->transform().position().z, -4.0f, 0.05f);
    EXPECT_NEAR(camera->currentDistance(), cameraDistance(), 1e-3f);

    wall->setActive(false);
    frames(2);
    EXPECT_NEAR(cameraDistance(), 8.0f, 1e-3f);
}

// Pulled in by a wall the camera stands off it towards the car, higher the closer it is, and
// looks down past the car; out in the open it sits where the rig is.
TEST_F(VehicleCameraTest, APulledInCameraStandsOffTheWallAboveAndLooksDownOntoTheCar) {
    build(0, engine::layers::mask(kBuildingLayer));
    EXPECT_EQ(eye->transform().position(), camera->transform().position());
    float lastHeight = eye->transform().position().y;
    for (const float wallAt : {-6.0f, -4.0f, -2.5f}) {
        SCOPED_TRACE(wallAt);
        wall->transform().setPosition({0.0f, 0.0f, wallAt - 0.5f});
        wall->setActive(true);
        frames(2);
        const glm::vec3 at = eye->transform().position();
        EXPECT_GT(at.z, wallAt + 0.3f) << "off the wall, on the car's side";
        EXPECT_GT(at.y, lastHeight) << "higher the nearer the wall";
        lastHeight = at.y;
        // The car's look point is in front of the camera, below the middle of the picture.
        const glm::vec3 toCar = glm::normalize(lookPoint() - at);
        const glm::vec3 forward = eye->transform().forward();
        EXPECT_GT(glm::dot(forward, toCar), std::cos(glm::radians(25.0f)));
        EXPECT_GT(forward.y, toCar.y)
            << "looking a little past the car: it sits low in the picture";
    }
}

// A wall along the street, its face 0.3 m beside the camera: the rig's ray misses it, the
// drawing camera still keeps off it.
TEST_F(VehicleCameraTest, TheCameraKeepsOffAFaceBesideIt) {
    build(0, engine::layers::mask(kBuildingLayer));
    wall->transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // now 1 m thick along x
    wall->transform().setPosition({0.8f, 0.0f, -8.0f});
    wall->setActive(true);
    frames(2);
    EXPECT_NEAR(camera->currentDistance(), 8.0f, 1e-3f) << "the rig is not pulled in";
    EXPECT_LT(eye->transform().position().x, 0.3f - 0.55f);
}

TEST_F(VehicleCameraTest, WithNoBlockingLayerKeepsTheFullDistanceThroughAWall) {
    build(0, 0);
    wall->transform().setPosition({0.0f, 0.0f, -4.5f});
    wall->setActive(true);
    frames(2);
    EXPECT_NEAR(cameraDistance(), 8.0f, 1e-3f);
}

TEST_F(VehicleCameraTest, TurnsTheShortWayRoundAfterTheCar) {
    build(0, 0);
    ASSERT_NEAR(cameraYaw(), 0.0f, 1e-3f);
    car->transform().setEulerAngles({0.0f, 350.0f, 0.0f});  // 10 degrees to the left
    frames(3);
    const float yaw = cameraYaw();  // −180 … 180
    // The long way round would pass through positive yaws, which this bound rejects; the next one
    // shows that the turn is still under way after three frames.
    EXPECT_LT(yaw, 0.0f);
    EXPECT_GT(yaw, -10.0f);
    frames(120);
    EXPECT_NEAR(cameraYaw(), -10.0f, 0.05f);
}

TEST_F(VehicleCameraTest, SwitchCyclesThroughTheCarsViewpointsAndBackToFollowing) {
    struct Case {
        int views;
        std::vector<int> presses;  // Switch after each press
    };
    // Two views give 1, 2 and then 0, which is following again; a car with no views stays at 0
    // however often the switch is pressed.
    for (const Case& c : {Case{2, {1, 2, 0, 1}}, Case{0, {0, 0}}, Case{1, {1, 0, 1}}}) {
        build(c.views, 0);
        for (size_t press = 0; press < c.presses.size(); ++press) {
            camera->CamSwitch();
            frames(1);
            EXPECT_EQ(camera->Switch, c.presses[press]) << c.views << " views, press " << press;
            if (camera->Switch >= 1) {
                // Switch counts viewpoints from 1 because 0 means following, so the list index is
                // one less.
                const auto& view = car->getComponent<game::camswitch>()
                                       ->cameraSwitchView[static_cast<size_t>(camera->Switch - 1)];
                EXPECT_NEAR(
                    glm::length(camera->transform().position() - view->transform().position()),
                    0.0f, 1e-4f);
            } else {
                EXPECT_NEAR(cameraDistance(), 8.0f, 1e-3f);
            }
        }
    }
}

TEST_F(VehicleCameraTest, OnAViewpointTurnsTowardsItsOrientationAFractionEachFrame) {
    build(1, 0);
    camera->CamSwitch();
    const glm::quat goal =
        car->getComponent<game::camswitch>()->cameraSwitchView[0]->transform().rotation();
    // Following tilts the camera by 15 degrees and the view by 10, so about 5 degrees remain; one
    // twelfth of that leaves roughly 4.58, well above the half that the test allows.
    const float before = apart(camera->transform().rotation(), goal);
    frames(1);
    const float after = apart(camera->transform().rotation(), goal);
    EXPECT_LT(after, before);
    EXPECT_GT(after, 0.5f * before);  // 5 × 1/60 of the way, not a jump
    frames(300);
    EXPECT_NEAR(apart(camera->transform().rotation(), goal), 0.0f, 1e-2f);
}

// The camera "bug fix" holds the camera still for 0.01 s of game time and lets it go on from
// there: no snap behind the car, the viewpoint and the turn as they were.
TEST_F(VehicleCameraTest, CameraBugFixHoldsTheCameraStillForAMomentAndGoesOnFromThere) {
    build(0, 0);
    car->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    frames(3);  // turning after the car
    const float turning = cameraYaw();
    ASSERT_GT(turning, 1.0f);
    ASSERT_LT(turning, 60.0f);
    world().time().setTimeScale(0.5f);  // a frame is 1/120 s of game time: the hold spans two

    camera->CameraBugFix();
    EXPECT_FALSE(camera->enabled());
    const glm::vec3 held = camera->transform().position();
    car->transform().setPosition({5.0f, 0.0f, 5.0f});
    frames(1);
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(camera->transform().position(), held) << "still while off";
    frames(1);
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(camera->Switch, 0);
    // It carries on turning from where it held, rather than jumping behind the car.
    EXPECT_GT(cameraYaw(), turning);
    EXPECT_LT(cameraYaw(), 89.0f);
}

}  // namespace
