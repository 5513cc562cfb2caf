// The chase camera under a player mashing keys: the real level scene, random keys held for 0.3
// to 3 s for 10 game minutes per seed (the clock, the tank and the car kept up so the run goes
// on), counting the drawn frames whose camera is within 1 m of the car's roof, inside a
// building, or with a building's face in front of it nearer than the near plane's corners
// (twice the near plane), where the face would be cut open.
#include <cstdio>
#include <string>

#include "bench/driven_game.h"
#include "engine/app/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/render_components.h"
#include "engine/scene/world.h"
#include "kits/vehicle/car.h"
#include "scenes/content/city.h"

namespace {

using engine::Key;

struct Tally {
    long frames = 0;
    long nearRoof = 0;
    long insideBuilding = 0;
    long cuttingIntoBuilding = 0;
};

struct Near {
    float distance = 1e9f;  ///< negative: inside
    glm::vec3 point{0.0f};  ///< the nearest point of the building's box
};

// How far a point is outside a building's box (negative inside), and the box's nearest point.
Near outsideBy(const content::Building& b, glm::vec3 p) {
    const glm::vec3 min = b.centre - glm::vec3{b.size.x * 0.5f, 0.0f, b.size.z * 0.5f};
    const glm::vec3 max = b.centre + glm::vec3{b.size.x * 0.5f, b.size.y, b.size.z * 0.5f};
    const glm::vec3 out = glm::max(min - p, p - max);
    const float most = std::max(out.x, std::max(out.y, out.z));
    const glm::vec3 nearest = glm::clamp(p, min, max);
    if (most <= 0.0f) return {most, nearest};  // inside: the depth of the shallowest face
    return {glm::length(nearest - p), nearest};
}

Tally drive(std::uint64_t seed, double minutes, const content::CityLayout& city) {
    bench::DrivenGame game(seed);
    engine::Engine& engine = game.engine;
    const auto run = [&game](const std::string& line) { return game.run(line); };
    run("setkey OnBoardMs 1");
    game.startLevel();
    engine::Random random(seed);
    engine::Input& input = engine.input();
    Tally tally;
    const int frames = static_cast<int>(minutes * 60.0 * 60.0);
    int segmentLeft = 0;
    for (int frame = 0; frame < frames; ++frame) {
        if (segmentLeft-- <= 0) {
            const int pedal = random.range(0, 20);
            const int steer = random.range(0, 3) - 1;
            input.setHeld(Key::Up, pedal < 14);
            input.setHeld(Key::Down, pedal >= 17);
            input.setHeld(Key::Left, steer < 0);
            input.setHeld(Key::Right, steer > 0);
            segmentLeft = static_cast<int>(random.range(0.3f, 3.0f) * 60.0f);
        }
        if (frame % 600 == 0) {
            // Keep the run going: the figures are about the camera, not the fare.
            run("setprobe GameManager.timeleft 300");
            run("setfill FuelBar 1");
            run("setfill DemageBar 1");
        }
        run("frames 1");
        kits::Car* car = kits::findPlayerCar(engine.world());
        engine::GameObject* eye = engine.world().find("MainCamera");
        if (!car || !eye || !eye->activeInHierarchy()) continue;
        const float nearPlane = eye->getComponent<engine::Camera>()->nearPlane;
        ++tally.frames;
        const glm::vec3 camera = eye->transform().position();
        const glm::vec3 roof = car->transform().position() + glm::vec3{0.0f, 1.6f, 0.0f};
        if (glm::length(camera - roof) < 1.0f) ++tally.nearRoof;
        // A face cuts the picture open when it is in front of the camera, nearer than the near
        // plane's corners (behind the camera it is not drawn at all).
        const glm::vec3 forward = eye->transform().forward();
        bool inside = false;
        bool cutting = false;
        for (const content::Building& b : city.buildings) {
            if (glm::length(glm::vec2{b.centre.x - camera.x, b.centre.z - camera.z}) > 60.0f)
                continue;
            const Near near = outsideBy(b, camera);
            inside = inside || near.distance <= 0.0f;
            cutting = cutting || (near.distance > 0.0f && near.distance < 2.0f * nearPlane &&
                                  glm::dot(near.point - camera, forward) >= 0.0f);
        }
        if (inside) {
            ++tally.insideBuilding;
        } else if (cutting) {
            ++tally.cuttingIntoBuilding;
        }
    }
    return tally;
}

}  // namespace

int main() {
    engine::log().setEcho(false);
    const content::CityLayout city = content::generateCity({});
    Tally all;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        const Tally t = drive(seed, 10.0, city);
        std::printf(
            "  seed %llu: %ld frames, %ld within 1 m of the roof, %ld inside a building, "
            "%ld cutting into one\n",
            static_cast<unsigned long long>(seed), t.frames, t.nearRoof, t.insideBuilding,
            t.cuttingIntoBuilding);
        all.frames += t.frames;
        all.nearRoof += t.nearRoof;
        all.insideBuilding += t.insideBuilding;
        all.cuttingIntoBuilding += t.cuttingIntoBuilding;
    }
    std::printf(
        "chase camera, 3 x 10 game minutes of random keys: %ld frames, %ld within 1 m of "
        "the roof, %ld inside a building, %ld cutting into one\n",
        all.frames, all.nearRoof, all.insideBuilding, all.cuttingIntoBuilding);
    return 0;
}
