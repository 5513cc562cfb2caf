// A new player's drive, scripted: the first three levels played with the keys only, as a person
// plays them. Every quarter of a second (a person's reaction) it looks at the car and the dotted
// way on the minimap and decides which keys to hold until it looks again: Up to drive, Left or
// Right while the way bends off the bonnet, Down to slow for a sharp bend or to stop at the
// passenger. Stuck, it backs off with the wheel turned the other way, then tries R. It presses
// Refuel when a stop offers it. Prints each level's outcome and the time it took.
#include <cmath>
#include <cstdio>
#include <string>

#include "bench/driven_game.h"
#include "engine/app/input.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "kits/minimap/minimap.h"
#include "kits/vehicle/car.h"

namespace {

using engine::Key;

constexpr double kLookSeconds = 0.25;
constexpr int kFramesPerLook = 15;
constexpr double kGiveUpSeconds = 330.0;

// Signed degrees from the car's heading to `to`, positive to the right.
float bearing(glm::vec3 forward, glm::vec3 to) {
    float d = glm::degrees(std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z));
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

// The point of the way some metres on from the car: where a person looks while driving.
glm::vec3 lookAhead(const std::vector<glm::vec3>& way, glm::vec3 from, float metres) {
    if (way.empty()) return from;
    float left = metres;
    for (size_t i = 0; i + 1 < way.size(); ++i) {
        const glm::vec3 leg = way[i + 1] - way[i];
        const float length = glm::length(glm::vec2{leg.x, leg.z});
        if (length >= left) return way[i] + leg * (left / length);
        left -= length;
    }
    return way.back();
}

struct Hands {
    bool up = false, down = false, left = false, right = false, reset = false;
};

class NewPlayer {
  public:
    explicit NewPlayer(engine::World& world) : m_world(world) {}

    /// What to hold until the next look.
    Hands look() {
        Hands hands;
        kits::Car* car = kits::findPlayerCar(m_world);
        auto* map = m_world.findObjectOfType<kits::Minimap>();
        if (!car || !map) return hands;
        const glm::vec3 at = car->transform().position();
        const glm::vec3 forward = car->transform().forward();
        const float speed = car->speed();
        const auto& way = map->route();
        if (way.size() < 2) {
            hands.down = speed > 0.5f;  // nowhere to go: stop and wait (a boarding)
            return hands;
        }
        const glm::vec3 goal = way.back();
        const float toGoal = glm::length(glm::vec2{goal.x - at.x, goal.z - at.z});

        if (m_backingOff > 0.0) {
            m_backingOff -= kLookSeconds;
            hands.down = true;
            hands.left = m_backSteer < 0.0f;
            hands.right = m_backSteer > 0.0f;
            if (m_backingOff <= 0.0 && ++m_backOffs % 3 == 0) hands.reset = true;
            return hands;
        }
        const float turn =
            bearing(forward, lookAhead(way, at, std::clamp(speed, 6.0f, 14.0f)) - at);
        // A person steers by feel: only when the way is clearly off the bonnet.
        hands.left = turn < -8.0f;
        hands.right = turn > 8.0f;
        const float wanted = toGoal < 25.0f ? 4.0f : (std::abs(turn) > 35.0f ? 5.0f : 11.0f);
        if (speed < wanted - 1.0f) {
            hands.up = true;
        } else if (speed > wanted + 2.0f) {
            hands.down = true;
        }
        if (toGoal < 6.0f) {
            hands.up = false;
            hands.down = speed > 0.3f;
        }
        // Pushing and not moving: back off with the wheel the other way.
        if (hands.up && std::abs(speed) < 0.5f) {
            m_stuckSeconds += kLookSeconds;
        } else {
            m_stuckSeconds = 0.0;
        }
        if (m_stuckSeconds > 2.0) {
            m_stuckSeconds = 0.0;
            m_backingOff = 1.5;
            m_backSteer = turn > 0.0f ? -1.0f : 1.0f;
            ++stuckEpisodes;
        }
        return hands;
    }

    int stuckEpisodes = 0;

  private:
    engine::World& m_world;
    double m_stuckSeconds = 0.0;
    double m_backingOff = 0.0;
    float m_backSteer = 0.0f;
    int m_backOffs = 0;
};

struct Outcome {
    std::string state;
    double secondsUsed = 0.0;
    int stuck = 0;
};

Outcome play(int level) {
    bench::DrivenGame game;
    engine::Engine& engine = game.engine;
    const auto run = [&game](const std::string& line) { return game.run(line); };
    run("setkey OnBoardMs 1");
    run("setkey Level " + std::to_string(level));
    run("setkey SavedQuest " + std::to_string(level));
    game.startLevel();
    NewPlayer player(engine.world());
    engine::Input& input = engine.input();
    Outcome outcome;
    const double start = engine.world().time().unscaledTime();
    while (engine.world().time().unscaledTime() - start < kGiveUpSeconds) {
        const Hands hands = player.look();
        input.setHeld(Key::Up, hands.up);
        input.setHeld(Key::Down, hands.down);
        input.setHeld(Key::Left, hands.left);
        input.setHeld(Key::Right, hands.right);
        if (hands.reset) input.tap(Key::Reset);
        run("press AddingFuelFn");  // a stop's Refuel, when it offers one
        run("frames " + std::to_string(kFramesPerLook));
        outcome.state = run("probe GameManager.runstate");
        if (outcome.state == "ok \"Won\"" || outcome.state == "ok \"Failed\"") break;
    }
    outcome.secondsUsed = engine.world().time().unscaledTime() - start;
    outcome.stuck = player.stuckEpisodes;
    return outcome;
}

}  // namespace

int main() {
    engine::log().setEcho(false);
    for (int level = 0; level < 3; ++level) {
        const Outcome outcome = play(level);
        std::printf("level %d by keys: %-6s in %5.1f s, stuck %d times\n", level,
                    outcome.state == "ok \"Won\"" ? "won" : "LOST", outcome.secondsUsed,
                    outcome.stuck);
        std::fflush(stdout);
    }
    return 0;
}
