/*
 * Checks which seat model a level number selects, and that showing one model by its index switches
 * the others off. The index -1 ties the two together: seatedFor gives it for levels 10 and -1, and
 * showOnly then leaves every seat hidden.
 */
#include "game/level/inner_car.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

TEST(InnerCarTest, EachLevelSeatsItsOwnPassenger) {
    const struct {
        int level;
        int seated;
    } cases[] = {{0, 0}, {4, 0}, {8, 0}, {1, 1}, {7, 1},   {2, 2},
                 {3, 3}, {6, 3}, {5, 4}, {9, 4}, {10, -1}, {-1, -1}};
    for (const auto& c : cases) EXPECT_EQ(game::InnerCar::seatedFor(c.level), c.seated) << c.level;
}

class InnerCarSceneTest : public testing::Test, public testing_support::EngineFixture {};

TEST_F(InnerCarSceneTest, ShowingOnePassengerHidesTheOtherFour) {
    std::array<engine::Ref<engine::GameObject>, 5> models;
    loadScene("Seats", [&](engine::Scene& scene) {
        for (size_t k = 0; k < models.size(); ++k) models[k] = &scene.createObject("Seat");
    });
    // The models carry over between rounds, so 0 after 3 also proves that the seat shown earlier
    // is hidden again.
    for (int shown : {3, 0, -1}) {
        game::InnerCar::showOnly(models, shown);
        for (size_t k = 0; k < models.size(); ++k)
            EXPECT_EQ(models[k]->activeSelf(), static_cast<int>(k) == shown) << shown << " " << k;
    }
}

}  // namespace
