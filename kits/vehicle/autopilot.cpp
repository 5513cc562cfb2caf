/*
 * Decides each frame where the player's car should go and hands that place to the DriverBot on it.
 * A fuel stop, while there is one, wins over the tagged goal. The last place sent is remembered
 * between frames, so steer has to run every frame for a moving target to be followed.
 */
#include "kits/vehicle/autopilot.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "kits/vehicle/car.h"
#include "kits/vehicle/driver_bot.h"

namespace kits {
namespace {

// Re-planning costs a route search; a goal nudged by less than this is still the same place.
constexpr float kReplanDistance = 1.0f;

}  // namespace

engine::GameObject* Autopilot::goal(const engine::World& world) const {
    for (const std::string& tag : m_goalTags) {
        if (engine::GameObject* found = world.findWithTag(tag)) return found;
    }
    return nullptr;
}

std::string Autopilot::noGoalMessage() const {
    std::string message = "no object tagged";
    for (size_t i = 0; i < m_goalTags.size(); ++i) {
        message += (i == 0 ? " " : " or ") + m_goalTags[i];
    }
    return message;
}

void Autopilot::setOn(engine::World& world, bool on) {
    m_on = on;
    if (on) return;
    if (Car* car = findPlayerCar(world)) {
        if (auto* bot = car->gameObject().getComponent<DriverBot>()) bot->stop();
    }
}

engine::GameObject* Autopilot::fuelStop(engine::World& world, glm::vec3 from) const {
    // An empty std::function throws when called, so a missing errand has to be ruled out first.
    if (!m_errands.lowOnFuel || !m_errands.lowOnFuel(world)) return nullptr;
    engine::GameObject* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (engine::GameObject* stop : world.findAllWithTag(m_errands.fuelStopTag)) {
        const float distance = glm::length(stop->transform().position() - from);
        if (!nearest || distance < nearestDistance) {
            nearest = stop;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void Autopilot::steer(engine::World& world) {
    if (!m_on) return;
    Car* car = findPlayerCar(world);
    if (!car) return;
    auto* bot = car->gameObject().getComponent<DriverBot>();
    if (!bot) bot = &car->gameObject().addComponent<DriverBot>();
    // Set ahead of driveTo, so the bot holds this frame's boxes when it gets a destination.
    if (m_errands.keepOuts) bot->keepOut = m_errands.keepOuts(world);
    engine::GameObject* stop = fuelStop(world, car->transform().position());
    engine::GameObject* target = stop ? stop : goal(world);
    if (!target) {
        if (bot->isDriving()) bot->stop();
        return;
    }
    const glm::vec3 at = target->transform().position();
    // Measured from the last place sent, not from last frame, so slow drift adds up: a goal moving
    // 0.3 m a frame is sent again on the fourth, at 1.2 m.
    if (!bot->isDriving() || glm::length(at - m_target) > kReplanDistance) {
        bot->driveTo(at);
        m_target = at;
    }
    // Once lowOnFuel turns false, the next frame finds no stop and heads for the goal again.
    if (stop && bot->hasArrived() && m_errands.refuel) m_errands.refuel(world);
}

}  // namespace kits
