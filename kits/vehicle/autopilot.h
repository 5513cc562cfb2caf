#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "kits/vehicle/driver_bot.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace kits {

/// What the bot is told of the game around it beyond where to go, by whoever knows the game.
struct AutopilotErrands {
    /// The boxes the car must keep out of now (zones that would end the run).
    std::function<std::vector<KeepOut>(engine::World&)> keepOuts;
    /// While the tank is low the bot first drives to the nearest active object tagged
    /// `fuelStopTag` and calls `refuel` every frame it stands there.
    std::string fuelStopTag;
    std::function<bool(engine::World&)> lowOnFuel;
    std::function<void(engine::World&)> refuel;
};

/// A driver bot in the player's place, for tools: while on, before every frame it keeps a
/// DriverBot on the player's car (findPlayerCar) headed for the goal, the first active object
/// carrying one of the goal tags (earlier tags first), or for a fuel stop while the tank is
/// low. It plans again only when the goal has moved by more than a metre or the bot is not
/// driving (a new car after a scene load), so a goal that moves is followed without re-planning
/// every frame. With nothing to drive to it lets go of the car and waits. The bot drives from
/// the car's seat (CarControls), so it waits while the level holds the driving controls off.
class Autopilot {
  public:
    explicit Autopilot(std::vector<std::string> goalTags, AutopilotErrands errands = {})
        : m_goalTags(std::move(goalTags)), m_errands(std::move(errands)) {}

    engine::GameObject* goal(const engine::World& world) const;
    /// Whether the bot has something to do even with no goal in the scene (refuelling).
    bool hasErrands() const { return static_cast<bool>(m_errands.lowOnFuel); }
    /// "no object tagged A or B", for a reply when there is no goal.
    std::string noGoalMessage() const;

    /// Switching off stops the bot on the player's car, which hands the seat back.
    void setOn(engine::World& world, bool on);
    /// Aims the bot; called before every frame the driver runs.
    void steer(engine::World& world);

  private:
    /// The nearest active fuel stop while the tank is low; nullptr otherwise.
    engine::GameObject* fuelStop(engine::World& world, glm::vec3 from) const;

    std::vector<std::string> m_goalTags;
    AutopilotErrands m_errands;
    bool m_on = false;
    glm::vec3 m_target{0.0f};
};

}  // namespace kits
