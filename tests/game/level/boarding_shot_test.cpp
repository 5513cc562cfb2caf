/*
 * Checks which of three poses a boarding camera takes when walls stand to the car's left, right or
 * neither. load() builds a fresh scene for each case, with the camera switched off, and wakes it
 * last. The test reads the pose straight after load(), so it has to be in place by the time
 * setActive(true) returns.
 */
#include "game/level/boarding_shot.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "tests/support/engine_fixture.h"

namespace {

constexpr int kWalls = 3;

// A car facing +z with a boarding camera that would rather stand on its left (−x), and walls
// that may stand on either side of it.
class BoardingShotTest : public testing::Test, public testing_support::EngineFixture {
  protected:
    void load(bool wallLeft, bool wallRight) {
        loadScene("Kerb", [&](engine::Scene& scene) {
            for (const auto& [there, x] : {std::pair{wallLeft, -4.0f}, {wallRight, 4.0f}}) {
                if (!there) continue;
                auto& wall = scene.createObject("Wall");
                wall.setLayer(kWalls);
                wall.transform().setPosition({x, 5, 0});
                // With the wall's centre at x = −4, this spans x −4.5 to −3.5, between the car and
                // the pose at x = −6. The last pose, at x = 0, lies between both walls.
                wall.addComponent<engine::BoxCollider>().size = {1, 10, 40};
            }
            auto& car = scene.createObject("Car");
            camera = &car.createChild("AnimCamera");
            auto& shot = camera->addComponent<game::BoardingShot>();
            shot.lookAt = {-1, 1, 0};
            shot.poses = {{-6, 4, -5}, {6, 4, -5}, {0, 9, 0}};
            shot.blockers = engine::layers::mask(kWalls);
            camera->setActive(false);
        });
        frames(1);
        camera->setActive(true);
    }
    engine::GameObject* camera = nullptr;
};

TEST_F(BoardingShotTest, FilmsTheDoorFromTheFirstSideWithNoWallInTheWay) {
    const struct {
        bool wallLeft, wallRight;
        glm::vec3 at;
    } cases[] = {
        {false, false, {-6, 4, -5}},
        {true, false, {6, 4, -5}},
        {true, true, {0, 9, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wallLeft << c.wallRight);
        load(c.wallLeft, c.wallRight);
        EXPECT_EQ(camera->transform().localPosition(), c.at);
        // Looking at the door.
        const glm::vec3 toDoor = glm::normalize(glm::vec3{-1, 1, 0} - c.at);
        // A dot product of 0.999 allows about 2.6 degrees of error.
        EXPECT_GT(glm::dot(camera->transform().forward(), toDoor), 0.999f);
    }
}

}  // namespace
