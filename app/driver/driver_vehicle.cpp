// Commands that drive the player's car and move bodies.
#include "app/driver/driver.h"
#include "app/driver/object_lookup.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kits/vehicle/car.h"
#include "kits/vehicle/driver_bot.h"

namespace curbside {
namespace {

// Where the guidance arrow points: the pick-up spot while there is one, else the finish.
engine::GameObject* autopilotGoal(const engine::World& world) {
    // The order matters while both tags are in the scene: the finish is chosen only once no
    // Parking object is found. Null means there is neither.
    if (engine::GameObject* parking = world.findWithTag("Parking")) return parking;
    return world.findWithTag("finishline");
}

// Shared by `teleport` and `move`. An object with a Rigidbody is moved through that body, and only
// one without it has its transform written directly.
void place(engine::GameObject& object, glm::vec3 position, glm::quat rotation) {
    if (auto* body = object.getComponent<engine::Rigidbody>()) {
        body->teleport(position, rotation);
    } else {
        object.transform().setPosition(position);
        object.transform().setRotation(rotation);
    }
}

}  // namespace

// Gives the car's bot its destination, and can be called repeatedly because it issues a new order
// only when one is needed. Without a car or a goal it does nothing and leaves the autopilot
// switched on, so a later call can take up the drive.
void Driver::steerAutopilot() {
    if (!m_autopilot) return;
    kits::Car* car = kits::findPlayerCar(m_engine.world());
    engine::GameObject* goal = autopilotGoal(m_engine.world());
    if (!car || !goal) return;
    auto* bot = car->gameObject().getComponent<kits::DriverBot>();
    // The bot is added the first time it is needed and found again on later calls, so a car does
    // not collect several.
    if (!bot) bot = &car->gameObject().addComponent<kits::DriverBot>();
    const glm::vec3 target = goal->transform().position();
    // The distance is measured from the target of the last order, not from the last call, so small
    // moves add up: two steps of 0.6 the same way make 1.2 and cause a new order, while one alone
    // does not.
    if (!bot->isDriving() || glm::length(target - m_autopilotTarget) > 1.0f) {
        bot->driveTo(target);
        m_autopilotTarget = target;
    }
}

void Driver::addVehicleCommands() {
    add("drive", 2, 3, "drive THROTTLE STEER [BRAKE]", [this](const Args& args) {
        // The numbers are all checked before the car is touched, so one bad argument leaves its
        // inputs as they were.
        std::vector<float> values;
        for (const auto& arg : args) {
            const auto value = parseNumber(arg);
            if (!value || *value < -1.0 || *value > 1.0) {
                return Reply::failure("drive takes numbers from -1 to 1, got " + arg);
            }
            values.push_back(static_cast<float>(*value));
        }
        kits::Car* car = kits::findPlayerCar(m_engine.world());
        if (!car) return Reply::failure("no car to drive in this scene");
        car->source = kits::ControlSource::Automation;
        car->input.throttle = values[0];
        car->input.steer = values[1];
        // The brake is written even when left out, so "drive 1 0" releases an earlier brake. A
        // negative value passes the range check but counts as 0.
        car->input.brake = values.size() > 2 ? std::max(0.0f, values[2]) : 0.0f;
        return Reply::success();
    });
    add("teleport", 2, 2, "teleport OBJ TARGET", [this](const Args& args) {
        // The target is resolved before the object, so when both are missing the error names the
        // target.
        engine::GameObject* target = lookupObject(m_engine.world(), args[1]);
        if (!target) return Reply::failure("no object " + args[1]);
        return onObject(args[0], [&](engine::GameObject& object) {
            place(object, target->transform().position(), target->transform().rotation());
            return Reply::success();
        });
    });
    add("move", 4, 4, "move OBJ X Y Z", [this](const Args& args) {
        const auto x = parseNumber(args[1]);
        const auto y = parseNumber(args[2]);
        const auto z = parseNumber(args[3]);
        if (!x || !y || !z) return Reply::failure("move takes three numbers");
        return onObject(args[0], [&](engine::GameObject& object) {
            // Only the position changes; the object's present rotation is passed back in.
            place(object, {*x, *y, *z}, object.transform().rotation());
            return Reply::success();
        });
    });
    add("autopilot", 1, 1, "autopilot on|off", [this](const Args& args) {
        if (args[0] != "on" && args[0] != "off") return Reply::failure("usage: autopilot on|off");
        m_autopilot = args[0] == "on";
        kits::Car* car = kits::findPlayerCar(m_engine.world());
        if (!m_autopilot) {
            // Switching off succeeds without a car or a bot. A bot that exists is stopped but
            // stays on the car, ready for the next "on".
            if (car) {
                if (auto* bot = car->gameObject().getComponent<kits::DriverBot>()) bot->stop();
            }
            return Reply::success();
        }
        if (!car) return Reply::failure("no car to drive in this scene");
        if (!autopilotGoal(m_engine.world())) {
            return Reply::failure("nothing to drive to: no object tagged Parking or finishline");
        }
        car->source = kits::ControlSource::Automation;
        // Gives the first order at once, within the command itself.
        steerAutopilot();
        return Reply::success();
    });
    add("constraints", 1, 1, "constraints OBJ", [this](const Args& args) {
        return onObject(args[0], [](engine::GameObject& object) {
            auto* body = object.getComponent<engine::Rigidbody>();
            if (!body) return Reply::failure(object.name() + " has no Rigidbody");
            return Reply::of(body->constraints());
        });
    });
}

}  // namespace curbside
