#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "kits/roads/road_network.h"
#include "scenes/content/city.h"
#include "scenes/content/level_plan.h"
#include "tests/support/engine_fixture.h"

namespace {

// Distances along the city's streets, planned on its road network.
class StreetDistances {
  public:
    StreetDistances(const content::CityLayout& city, const kits::RoadNetwork& roads)
        : m_city(city), m_roads(roads) {}

    /// From one point to another by road: to the nearest street, along it to a crossing,
    /// the shortest streets to the other point's street, along it and off again.
    float between(glm::vec3 from, glm::vec3 to) const {
        const OnStreet a = onStreet(from);
        const OnStreet b = onStreet(to);
        const float off = flat(from - a.at) + flat(to - b.at);
        if (std::minmax(a.ends[0], a.ends[1]) == std::minmax(b.ends[0], b.ends[1]))
            return off + flat(a.at - b.at);
        float best = std::numeric_limits<float>::max();
        for (int u : a.ends) {
            for (int v : b.ends) {
                best = std::min(best, flat(a.at - m_roads.node(u).position) + routeLength(u, v) +
                                          flat(m_roads.node(v).position - b.at));
            }
        }
        return off + best;
    }

  private:
    struct OnStreet {
        glm::vec3 at;
        int ends[2];
    };
    static float flat(glm::vec3 v) { return std::hypot(v.x, v.z); }

    // The nearest point on a street's centre line, and the crossings at the ends of its block.
    OnStreet onStreet(glm::vec3 p) const {
        const float pitch = m_city.pitch();
        const glm::vec2 grid{p.x / pitch, p.z / pitch};
        const glm::vec2 line = glm::round(grid);
        const bool alongZ = std::abs(grid.x - line.x) <= std::abs(grid.y - line.y);
        const int i = std::clamp(static_cast<int>(line.x), 0, m_city.config.blocksX);
        const int j = std::clamp(static_cast<int>(line.y), 0, m_city.config.blocksZ);
        OnStreet s{};
        if (alongZ) {
            const int below =
                std::clamp(static_cast<int>(std::floor(grid.y)), 0, m_city.config.blocksZ - 1);
            s.at = {static_cast<float>(i) * pitch, 0, p.z};
            s.ends[0] = m_roads.nearestNode(m_city.intersection(i, below));
            s.ends[1] = m_roads.nearestNode(m_city.intersection(i, below + 1));
        } else {
            const int left =
                std::clamp(static_cast<int>(std::floor(grid.x)), 0, m_city.config.blocksX - 1);
            s.at = {p.x, 0, static_cast<float>(j) * pitch};
            s.ends[0] = m_roads.nearestNode(m_city.intersection(left, j));
            s.ends[1] = m_roads.nearestNode(m_city.intersection(left + 1, j));
        }
        return s;
    }

    float routeLength(int from, int to) const {
        const std::vector<int> nodes = m_roads.route(from, to);
        float length = 0;
        for (size_t k = 0; k + 1 < nodes.size(); ++k)
            length += flat(m_roads.node(nodes[k + 1]).position - m_roads.node(nodes[k]).position);
        return nodes.empty() ? std::numeric_limits<float>::max() : length;
    }

    const content::CityLayout& m_city;
    const kits::RoadNetwork& m_roads;
};

class RefuelSpotsTest : public testing::Test, public testing_support::EngineFixture {
  protected:
    RefuelSpotsTest() {
        loadScene("City", [this](engine::Scene& scene) { content::buildCity(scene, city); });
        roads = world().findObjectOfType<kits::RoadNetwork>();
    }

    // The extra way a stop at the best refuelling spot adds to a run, over either of its legs.
    float smallestDetour(const content::RunPlan& run) const {
        const StreetDistances road(city, *roads);
        float best = std::numeric_limits<float>::max();
        for (const content::RefuelSpot& refuel : city.refuelSpots) {
            const glm::vec3 spot = refuel.centre;
            for (auto [from, to] : {std::pair{run.start, run.pickup}, {run.pickup, run.finish}}) {
                best = std::min(best, road.between(from, spot) + road.between(spot, to) -
                                          road.between(from, to));
            }
        }
        return best;
    }

    const content::CityLayout city = content::generateCity({});
    kits::RoadNetwork* roads = nullptr;
};

// A short detour: less than one block's length there and back, a few seconds of driving.
constexpr float kShortDetour = 40.0f;

TEST_F(RefuelSpotsTest, EveryRunPassesARefuellingSpotOnTheWay) {
    ASSERT_NE(roads, nullptr);
    const auto levels = content::levelPlans(city);
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_LT(smallestDetour(levels[i]), kShortDetour) << "level index " << i;
    const auto story = content::storyPlans(city);
    for (size_t s = 0; s < story.size(); ++s)
        EXPECT_LT(smallestDetour(story[s]), kShortDetour) << "story level " << s;
}

// The stops lie across a street, where a car drives into them from either direction, and
// away from every pavement where a passenger waits.
TEST_F(RefuelSpotsTest, EachSpotCoversBothLanesOfAStreetAwayFromThePickUps) {
    std::vector<glm::vec3> pickups;
    for (const auto& plan : content::levelPlans(city)) pickups.push_back(plan.pickup);
    for (const auto& plan : content::storyPlans(city)) pickups.push_back(plan.pickup);
    ASSERT_EQ(city.refuelSpots.size(), 6u);
    for (size_t k = 0; k < city.refuelSpots.size(); ++k) {
        SCOPED_TRACE(k);
        engine::GameObject* spot =
            world().find("City/RefuelSpots/RefuelSpot[" + std::to_string(k) + "]");
        ASSERT_NE(spot, nullptr);
        EXPECT_EQ(spot->tag(), "ShowAddFuelBtn");
        const auto* trigger = spot->getComponent<engine::BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
        EXPECT_GE(trigger->size.x, city.config.streetWidth);
        const glm::vec3 at = spot->transform().position();
        // On a street's centre line, the trigger's width across it.
        const float across = city.refuelSpots[k].alongX ? at.z : at.x;
        EXPECT_NEAR(std::remainder(across, city.pitch()), 0.0f, 0.01f);
        for (glm::vec3 pickup : pickups)
            EXPECT_GT(glm::length(pickup - at), 25.0f) << "a pick-up at the pumps";
    }
}

}  // namespace
