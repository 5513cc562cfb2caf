#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace kits {

/// A driver bot in the player's place, for tools: while on, before every frame it keeps a
/// DriverBot on the player's car (findPlayerCar) headed for the goal, the first active object
/// carrying one of the goal tags (earlier tags first). It plans again only when the goal has
/// moved by more than a metre or the bot is not driving (a new car after a scene load), so a
/// goal that moves is followed without re-planning every frame. The bot drives from the car's
/// seat (CarControls), so it waits while the level holds the driving controls off.
class Autopilot {
  public:
    explicit Autopilot(std::vector<std::string> goalTags) : m_goalTags(std::move(goalTags)) {}

    engine::GameObject* goal(const engine::World& world) const;
    /// "no object tagged A or B", for a reply when there is no goal.
    std::string noGoalMessage() const;

    /// Switching off stops the bot on the player's car, which hands the seat back.
    void setOn(engine::World& world, bool on);
    /// Aims the bot; called before every frame the driver runs.
    void steer(engine::World& world);

  private:
    std::vector<std::string> m_goalTags;
    bool m_on = false;
    glm::vec3 m_target{0.0f};
};

}  // namespace kits
