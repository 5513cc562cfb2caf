#include "kits/minimap/minimap.h"

#include <gtest/gtest.h>

#include "kits/orbitcam/orbit_camera.h"
#include "tests/support/engine_fixture.h"

namespace {

class MinimapTest : public testing::Test, public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        loadScene("Map", [&](engine::Scene& scene) {
            auto& car = scene.createObject("Car");
            map = &scene.createObject("Minimap").addComponent<kits::Minimap>();
            map->follow = &car;
            map->radius = 100.0f;
            ahead = &scene.createObject("Ahead").addComponent<kits::MinimapMarker>();
            ahead->transform().setPosition({0, 0, 50});
            far = &scene.createObject("Far").addComponent<kits::MinimapMarker>();
            far->transform().setPosition({400, 0, 0});
        });
    }
    kits::Minimap* map = nullptr;
    kits::MinimapMarker* ahead = nullptr;
    kits::MinimapMarker* far = nullptr;
};

TEST_F(MinimapTest, MarkersAreDrawnRelativeToTheFollowedVehicle) {
    auto blips = map->blips();
    ASSERT_EQ(blips.size(), 2u);
    EXPECT_NEAR(blips[0].position.y, 0.5f, 1e-4f);
    EXPECT_TRUE(blips[1].atEdge);
    EXPECT_NEAR(blips[1].position.x, 1.0f, 1e-4f);

    map->follow->transform().setEulerAngles({0, 90, 0});  // now facing +x: "Far" is ahead
    blips = map->blips();
    EXPECT_NEAR(blips[1].position.y, 1.0f, 1e-4f);
    EXPECT_NEAR(blips[0].position.x, -0.5f, 1e-4f);
}

TEST_F(MinimapTest, HiddenOrDisabledMarkersAreNotDrawn) {
    ahead->showMarker = false;
    far->setEnabled(false);
    EXPECT_TRUE(map->blips().empty());
    ahead->showMarker = true;
    far->gameObject().setActive(false);
    EXPECT_EQ(map->blips().size(), 1u);
}

TEST_F(MinimapTest, OrbitCameraCirclesItsTargetLookingAtIt) {
    auto& cameraObject = world().activeScene()->createObject("Orbit");
    auto& orbit = cameraObject.addComponent<kits::OrbitCamera>();
    orbit.setTarget(world().find("Car"));
    orbit.orbitSpeed = 90.0f;
    frames(60);
    const glm::vec3 offset = cameraObject.transform().position();
    EXPECT_NEAR(glm::length(glm::vec2{offset.x, offset.z}), orbit.distance, 1e-3f);
    EXPECT_NEAR(orbit.yaw, 90.0f, 0.5f);
    EXPECT_GT(glm::dot(cameraObject.transform().forward(), -glm::normalize(offset)), 0.95f);
}

}  // namespace
