#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/scene/component.h"

namespace kits {

class RoadNetwork;

/// A car of the city's traffic: drives the lanes of the RoadNetwork from crossing to crossing,
/// choosing a new street at random at each, keeps its distance and stops behind whatever is in
/// front of it: other traffic and any car on the vehicles layer across its whole width, and the
/// player's car (the vehicles layer) where its lane is about to take it, round a corner too.
/// Needs a kinematic Rigidbody and a collider on its object (it pushes the player's car aside
/// and is never pushed). Tagged "TrafficCar" by the spawner.
class TrafficCar : public engine::Component {
  public:
    float cruiseSpeed = 9.0f;
    float acceleration = 4.0f;
    /// Gap kept to the car in front, bumper to bumper.
    float keepDistance = 4.0f;
    float length = 4.2f;
    float width = 1.9f;

    /// Places the car on the street from `from` to `to`, a fraction `t` along it.
    void place(int from, int to, float t);
    float speed() const { return m_speed; }

  protected:
    void update() override;

  private:
    RoadNetwork* roads() const;
    void chooseNextStreet();
    float gapAhead();
    /// The middle of its lane `ahead` metres on along its way, into the next street when this
    /// one ends sooner.
    glm::vec3 wayAhead(float ahead) const;

    mutable engine::Ref<RoadNetwork> m_roads;
    mutable std::uint64_t m_roadsScene = UINT64_MAX;
    int m_from = -1;
    int m_to = -1;
    int m_after = -1;  // the street after this one: from m_to to m_after
    float m_t = 0.0f;
    float m_speed = 0.0f;
    // Distances the looks that take turns saw, less the way driven since.
    static constexpr int kGlances = 3;
    float m_glances[kGlances] = {1000.0f, 1000.0f, 1000.0f};
    int m_nextGlance = 0;
    bool m_glanceDue = false;
};

/// The name of the `index`-th traffic car a spawner puts in a scene, "Traffic[3]". Indexes count
/// the cars actually placed, from 0 without gaps, and a car keeps its name for the whole scene,
/// so tests can name any car that exists.
std::string trafficCarName(int index);

/// Puts up to `count` traffic cars on random streets of the scene's RoadNetwork, from a seed,
/// named by trafficCarName: hatchbacks, saloons and vans in turn, painted from the palette. A
/// draw that lands on a dead end places no car.
class TrafficSpawner : public engine::Component {
  public:
    int count = 30;
    std::uint64_t seed = 7;
    /// Paints the cars are drawn from; no yellow, the colour of the player's taxi.
    glm::vec4 palette[6] = {{0.8f, 0.1f, 0.1f, 1}, {0.1f, 0.3f, 0.8f, 1}, {0.9f, 0.9f, 0.9f, 1},
                            {0.2f, 0.2f, 0.2f, 1}, {0.1f, 0.6f, 0.3f, 1}, {0.7f, 0.72f, 0.75f, 1}};

  protected:
    void start() override;
};

}  // namespace kits
