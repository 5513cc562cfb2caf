/*
 * Registers the vehicle kit's probes and text commands with engine::Automation. A handler checks
 * its arguments first and replies with a failure before it changes anything; `drive` then writes
 * DriveInputs::held, `teleport` and `move` share place(), and `constraints` only reads. A single
 * Autopilot serves both the `autopilot` command and a hook run before each frame, so what the
 * command switches on, the hook keeps steering.
 */
#include "kits/vehicle/vehicle_automation.h"

#include <cmath>
#include <memory>

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/reflection.h"
#include "kits/vehicle/autopilot.h"
#include "kits/vehicle/car.h"
#include "kits/vehicle/drive_inputs.h"
#include "kits/vehicle/driver_bot.h"

namespace kits {
namespace {

using engine::CommandContext;
using engine::CommandReply;
using Args = engine::Automation::Args;

// Each probe takes its component by const reference and only reads it. Tools address these names,
// so renaming one breaks the scripts that use it.
void registerProbes(engine::Reflection& reflection) {
    reflection.probe<Car>("speed", [](const Car& car) { return static_cast<double>(car.speed()); });
    reflection.probe<Car>("wheelsOnGround", [](const Car& car) { return car.wheelsOnGround(); });
    reflection.probe<DriverBot>("arrived", [](const DriverBot& bot) { return bot.hasArrived(); });
    reflection.probe<DriverBot>("driving", [](const DriverBot& bot) { return bot.isDriving(); });
}

// Moves an object, with its rigid body when it has one, so that physics sees it arrive there.
void place(engine::GameObject& object, glm::vec3 position, glm::quat rotation) {
    if (auto* body = object.getComponent<engine::Rigidbody>()) {
        body->teleport(position, rotation);
    } else {
        object.transform().setPosition(position);
        object.transform().setRotation(rotation);
    }
}

// Parses every value before storing any, so one bad number leaves the pedals as they were. Nothing
// here times the values out: `drive 1 0` stays in force until something else writes them, such as
// `drive 0 0` or `autopilot on`. A brake below 0 is accepted but held as 0, and a brake left out
// is 0 as well.
CommandReply drive(CommandContext& context, const Args& args) {
    std::vector<float> values;
    for (const auto& arg : args) {
        const auto value = engine::parseNumber(arg);
        if (!value || *value < -1.0 || *value > 1.0) {
            return CommandReply::failure("drive takes numbers from -1 to 1, got " + arg);
        }
        values.push_back(static_cast<float>(*value));
    }
    if (!findPlayerCar(context.world())) {
        return CommandReply::failure("no car to drive in this scene");
    }
    // Held like a player's pedals: the car's seat reads them, and obeys its switch.
    DriveInputs::of(context.world()).held = {values[0], values[1],
                                             values.size() > 2 ? std::max(0.0f, values[2]) : 0.0f};
    return CommandReply::success();
}

// The object takes the target's rotation as well as its position, unlike `move`, which keeps the
// object's own. The target is looked up first, so a wrong target name fails before the object is
// touched.
CommandReply teleport(CommandContext& context, const Args& args) {
    engine::GameObject* target = context.find(args[1]);
    if (!target) return CommandReply::failure("no object " + args[1]);
    return context.onObject(args[0], [&](engine::GameObject& object) {
        place(object, target->transform().position(), target->transform().rotation());
        return CommandReply::success();
    });
}

CommandReply move(CommandContext& context, const Args& args) {
    // Positions are floats: keep them where the world is (and far from a float's range).
    constexpr double kReach = 100000.0;
    // Folds two failures into one empty result: text that is no number, and a number out of reach.
    // The test asks for what is allowed, so NaN, for which every such comparison is false, is
    // refused along with infinity.
    const auto coordinate = [](const std::string& text) {
        const auto value = engine::parseNumber(text);
        return value && std::abs(*value) <= kReach ? value : std::nullopt;
    };
    const auto x = coordinate(args[1]);
    const auto y = coordinate(args[2]);
    const auto z = coordinate(args[3]);
    if (!x || !y || !z) {
        return CommandReply::failure("move takes three numbers from -100000 to 100000");
    }
    return context.onObject(args[0], [&](engine::GameObject& object) {
        place(object, {*x, *y, *z}, object.transform().rotation());
        return CommandReply::success();
    });
}

CommandReply constraints(CommandContext& context, const Args& args) {
    return context.onObject(args[0], [](engine::GameObject& object) {
        auto* body = object.getComponent<engine::Rigidbody>();
        // A missing body gets a failure of its own, so that it is not mistaken for a body without
        // constraints.
        if (!body) return CommandReply::failure(object.name() + " has no Rigidbody");
        return CommandReply::of(body->constraints());
    });
}

CommandReply autopilot(Autopilot& pilot, CommandContext& context, const Args& args) {
    if (args[0] != "on" && args[0] != "off") {
        return CommandReply::failure("usage: autopilot on|off");
    }
    engine::World& world = context.world();
    // Handled before the checks for a car and a goal, so the bot can be switched off in a scene
    // that has neither.
    if (args[0] == "off") {
        pilot.setOn(world, false);
        return CommandReply::success();
    }
    if (!findPlayerCar(world)) return CommandReply::failure("no car to drive in this scene");
    // Errands alone are enough to start: it takes both no goal in the world and no errands to
    // fail.
    if (!pilot.goal(world) && !pilot.hasErrands()) {
        return CommandReply::failure("nothing to drive to: " + pilot.noGoalMessage());
    }
    // The bot takes the wheel: pedals held by `drive` are let go, so that switching the bot off
    // leaves the car coasting rather than driving on with them.
    DriveInputs::of(world).held = {};
    pilot.setOn(world, true);
    // Steers once right away, after the switch is on, rather than leaving the first aim to the
    // next frame's hook.
    pilot.steer(world);
    return CommandReply::success();
}

}  // namespace

void addVehicleAutomation(engine::Automation& automation, std::vector<std::string> goalTags,
                          AutopilotErrands errands) {
    registerProbes(automation.reflection());
    // The two numbers are the fewest and the most arguments a command takes. The handlers index
    // their arguments without checking the count, so these limits must match them: drive() reads
    // values[0] and values[1], which needs a minimum of 2.
    automation.addCommand("drive", 2, 3, "drive THROTTLE STEER [BRAKE]", drive);
    automation.addCommand("teleport", 2, 2, "teleport OBJ TARGET", teleport);
    automation.addCommand("move", 4, 4, "move OBJ X Y Z", move);
    automation.addCommand("constraints", 1, 1, "constraints OBJ", constraints);

    // Shared by the two lambdas below, which outlive this function; the Autopilot lives as long as
    // either of them is kept.
    auto pilot = std::make_shared<Autopilot>(std::move(goalTags), std::move(errands));
    automation.addCommand("autopilot", 1, 1, "autopilot on|off",
                          [pilot](CommandContext& context, const Args& args) {
                              return autopilot(*pilot, context, args);
                          });
    // The hook calls steer() whether the pilot is on or off, so heeding the switch is up to
    // steer().
    automation.addBeforeFrame([pilot](engine::World& world) { pilot->steer(world); });
}

}  // namespace kits
