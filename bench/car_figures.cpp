// How the player's car drives, on flat open ground and through its driver's seat as the player
// drives it: acceleration, coasting, braking, the turning circle and a full-lock turn at city
// speed. Each figure starts from a fresh world with the garage's first car at rest.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>
#include <memory>

#include "engine/app/engine.h"
#include "engine/app/input.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "kits/vehicle/car.h"
#include "kits/vehicle/drive_inputs.h"
#include "scenes/content/cars.h"
#include "scenes/content/physics_layers.h"
#include "scenes/player_car.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Turns km/h into m/s, the unit of Car::speed: 50 * kKmh is about 13.9.
constexpr float kKmh = 1.0f / 3.6f;

// One car at rest at the origin, facing +Z, on ground that reaches farther than any test drives.
class Track {
  public:
    // The two settling seconds count as frames too, so seconds() then starts near 2 and callers
    // subtract their own start. With settle false no frame has been counted yet and the car is
    // still where it was placed.
    explicit Track(bool settle = true) : m_engine(std::make_unique<engine::Engine>()) {
        engine::World& world = m_engine->world();
        world.registerScene("Flat", [](engine::Scene& scene) {
            // Tiles, since a wheel ray loses precision on one very large box.
            for (float x = -4; x < 4; ++x) {
                // Eight by eight tiles of 500 m cover -2000 to 2000 m on both axes: x = -4 gives a
                // tile centred at -1750.
                for (float z = -4; z < 4; ++z) {
                    auto& ground = scene.createObject("Ground");
                    ground.setLayer(content::layers::kGround);
                    // The boxes are 1 m thick and centred at -0.5, so their top face lies at
                    // height 0 and the car's y reads as height above the ground.
                    ground.transform().setPosition(
                        {x * 500.0f + 250.0f, -0.5f, z * 500.0f + 250.0f});
                    ground.addComponent<engine::BoxCollider>().size = {500, 1, 500};
                }
            }
            scenes::buildPlayerCar(scene, nullptr, "Player", content::kCars[0])
                .transform()
                .setPosition({0, 0.5f, 0});
        });
        world.loadScene("Flat");
        world.endFrame();
        if (settle) run(2.0);  // settle on its springs
        m_car = kits::findPlayerCar(world);
    }

    kits::Car& car() { return *m_car; }
    engine::Input& input() { return m_engine->input(); }
    glm::vec3 position() const { return m_car->transform().position(); }
    float seconds() const { return static_cast<float>(static_cast<double>(m_frames) * kFrame); }

    void pedals(float throttle, float steer, float brake) {
        kits::DriveInputs::of(m_engine->world()).held = {throttle, steer, brake};
    }
    void frame() {
        m_engine->frame(kFrame);
        ++m_frames;
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) frame();
    }
    /// Full throttle straight ahead until `speed`; false when it never gets there.
    bool reach(float speed, double limit = 60.0) {
        pedals(1, 0, 0);
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (m_car->speed() >= speed) return true;
            frame();
        }
        return false;
    }

  private:
    std::unique_ptr<engine::Engine> m_engine;
    kits::Car* m_car = nullptr;
    long m_frames = 0;
};

void resting() {
    Track t(false);  // set down 0.5 m above the ground, as the levels place their cars
    float lowest = 1e9f;
    for (int i = 0; i < 60 * 4; ++i) {
        t.frame();
        lowest = std::min(lowest, t.position().y);
    }
    // The figures below are measured against this position: jitter is the largest height
    // difference from it in one direction, drift the straight distance from it at the end, not the
    // path covered.
    const glm::vec3 at = t.position();
    float jitter = 0, fastest = 0;
    for (int i = 0; i < 60 * 10; ++i) {
        t.frame();
        jitter = std::max(jitter, std::abs(t.position().y - at.y));
        fastest = std::max(fastest, std::abs(t.car().speed()));
    }
    std::printf(
        "at rest:                   origin %.3f m above the ground, lowest %.3f m on "
        "landing, over 10 s: %.1f mm up and down, %.1f mm drift, speed under %.3f m/s\n",
        at.y, lowest, jitter * 1000, glm::length(t.position() - at) * 1000, fastest);
}

void accelerating() {
    Track t;
    const float start = t.seconds();
    float to50 = -1, to100 = -1, top = 0;
    t.pedals(1, 0, 0);
    for (int i = 0; i < 60 * 40; ++i) {
        t.frame();
        const float v = t.car().speed();
        top = std::max(top, v);
        if (to50 < 0 && v >= 50 * kKmh) to50 = t.seconds() - start;
        if (to100 < 0 && v >= 100 * kKmh) to100 = t.seconds() - start;
    }
    std::printf("0-50 km/h:                 %s%.1f s\n", to50 < 0 ? "never, " : "", to50);
    std::printf("0-100 km/h:                %s%.1f s\n", to100 < 0 ? "never, " : "", to100);
    std::printf("top speed after 40 s:      %.0f km/h\n", top * 3.6f);
}

void coasting() {
    Track t;
    // The cast to void lets a function without a result print and leave in one statement.
    if (!t.reach(50 * kKmh)) return (void)std::puts("coasting: never reached 50 km/h");
    t.pedals(0, 0, 0);
    const glm::vec3 from = t.position();
    const float start = t.seconds();
    while (t.car().speed() > 5 * kKmh && t.seconds() - start < 180) t.frame();
    // The loop ends on either speed or time, so the speed is checked again to tell which.
    std::printf("coast 50 -> 5 km/h:        %.1f s over %.0f m%s\n", t.seconds() - start,
                glm::length(t.position() - from),
                t.car().speed() > 5 * kKmh ? " (still rolling after 180 s)" : "");
}

// Stops from 50 km/h in one of three ways, chosen by the arguments: the brake pedal, throttle at
// -1, or Space held. A speed of 0.1 m/s or less counts as stopped, and 30 s ends the try.
void braking(const char* what, float throttle, float brake, bool handbrake) {
    Track t;
    if (!t.reach(50 * kKmh)) return (void)std::puts("braking: never reached 50 km/h");
    t.pedals(throttle, 0, brake);
    t.input().setHeld(engine::Key::Space, handbrake);
    const glm::vec3 from = t.position();
    const float start = t.seconds();
    while (t.car().speed() > 0.1f && t.seconds() - start < 30) t.frame();
    const glm::vec3 to = t.position();
    // The car set off along +Z, so its change in x is the sideways error, and atan2(x, z) of its
    // nose is 0 while it still points straight. A nose at (0.5, 0, 0.87) gives +30 degrees.
    std::printf(
        "stop from 50 km/h, %-9s %.1f m in %.1f s, %.1f m off the line, heading %+.0f deg\n", what,
        glm::length(to - from), t.seconds() - start, std::abs(to.x - from.x),
        glm::degrees(std::atan2(t.car().transform().forward().x, t.car().transform().forward().z)));
}

// Drives one full turn and keeps the bounding box, seen from above, of the car's centre and of its
// outer front wheel; the diameters come from the sides of those boxes.
void turningCircle() {
    Track t;
    // Creep round at full right lock, holding about 7 km/h.
    const auto hold = [&] {
        const float v = t.car().speed();
        t.pedals(v < 2.0f ? 0.5f : 0.0f, 1, 0);
        t.frame();
    };
    // These frames are left out of the boxes, as the way into the circle could widen them.
    for (int i = 0; i < 60 * 6; ++i) hold();  // into the circle
    const kits::Car& car = t.car();
    const float axle = car.axleOffset;
    const auto outerFront = [&] {
        // Turning right, the outer front wheel is the left one.
        const engine::Transform& at = car.transform();
        return at.position() - at.right() * car.trackHalfWidth + at.forward() * axle;
    };
    // Each box starts inside out, so the first sample sets both corners. The second component of
    // each vec2 holds z.
    glm::vec2 lo{1e9f}, hi{-1e9f}, wheelLo{1e9f}, wheelHi{-1e9f};
    float turned = 0;
    glm::vec3 heading = car.transform().forward();
    // The limit counts from the Track's first frame, so settling and the way in have already used
    // about 8 s of it.
    while (turned < 360.0f && t.seconds() < 120.0f) {
        hold();
        const glm::vec3 p = t.position(), w = outerFront();
        lo = glm::min(lo, glm::vec2{p.x, p.z});
        hi = glm::max(hi, glm::vec2{p.x, p.z});
        wheelLo = glm::min(wheelLo, glm::vec2{w.x, w.z});
        wheelHi = glm::max(wheelHi, glm::vec2{w.x, w.z});
        const glm::vec3 now = car.transform().forward();
        // The y of the cross product of two level unit vectors is the sine of the angle between
        // them: 0.0175 is one degree. Summing small steps gets past asin's 90 degree range, and
        // the clamp keeps rounding from giving NaN.
        turned +=
            std::abs(glm::degrees(std::asin(std::clamp(glm::cross(heading, now).y, -1.0f, 1.0f))));
        heading = now;
    }
    const glm::vec2 span = hi - lo, wheelSpan = wheelHi - wheelLo;
    // A circle's box is as wide as it is deep, so the two sides are averaged into one diameter:
    // 10.8 and 11.0 give 10.9 m.
    std::printf(
        "turning circle, full lock: %.1f m (outer front wheel), %.1f m (car's centre), at "
        "%.0f km/h, %.0f deg of lock\n",
        0.5f * (wheelSpan.x + wheelSpan.y), 0.5f * (span.x + span.y), car.speed() * 3.6f,
        car.steeringDegrees());
}

// Half lock at 50 km/h for a second and a half, with and without the handbrake: the locked
// rear slides out, so the car swings round further.
void handbrakeTurn() {
    float swung[2] = {};
    for (const bool handbrake : {false, true}) {
        Track t;
        if (!t.reach(50 * kKmh)) return (void)std::puts("handbrake turn: never reached 50 km/h");
        t.pedals(0, 0.5f, 0);
        t.input().setHeld(engine::Key::Space, handbrake);
        t.run(1.5);
        const glm::vec3 nose = t.car().transform().forward();
        swung[handbrake ? 1 : 0] = glm::degrees(std::atan2(nose.x, nose.z));
    }
    std::printf("half lock at 50 km/h, 1.5 s: turns %.0f deg, %.0f deg with the handbrake\n",
                swung[0], swung[1]);
}

void fullLockTurn(const char* what, float throttle) {
    Track t;
    if (!t.reach(50 * kKmh)) return (void)std::puts("turn: never reached 50 km/h");
    float roll = 0, tilt = 0, lowest = 1;
    int fewestWheels = 4;
    t.pedals(throttle, 1, 0);
    for (int i = 0; i < 60 * 8; ++i) {
        t.frame();
        const engine::Transform& at = t.car().transform();
        // The height of the unit right vector is the sine of the sideways lean: 0.5 is 30 degrees.
        roll =
            std::max(roll, std::abs(glm::degrees(std::asin(std::clamp(at.right().y, -1.f, 1.f)))));
        // Tilt is the angle between the car's up and straight up, so it counts pitch as well as
        // roll.
        tilt = std::max(tilt, glm::degrees(std::acos(std::clamp(at.up().y, -1.f, 1.f))));
        lowest = std::min(lowest, at.up().y);
        fewestWheels = std::min(fewestWheels, t.car().wheelsOnGround());
    }
    // A lowest above 0.5 means the tilt stayed below 60 degrees throughout, as the cosine of 60
    // degrees is 0.5; all four wheels must also be down at the end.
    std::printf(
        "full lock at 50 km/h, %-9s largest roll %.1f deg, tilt %.1f deg, fewest wheels "
        "down %d, %s, %.0f km/h after 8 s\n",
        what, roll, tilt, fewestWheels,
        lowest > 0.5f && t.car().wheelsOnGround() == 4 ? "stays on its wheels"
                                                       : "DOES NOT stay on its wheels",
        t.car().speed() * 3.6f);
}

// Right held for a while at a crossing's pace (about 20 km/h, held there), as a player taps
// and holds the key: how far the car has turned once it runs straight again, and how far it
// went sideways.
void keyTurns() {
    std::printf("Right held at 20 km/h:     ");
    for (const double held : {0.3, 0.6, 1.0, 1.3, 2.0}) {
        Track t;
        if (!t.reach(20 * kKmh)) return (void)std::puts("never reached 20 km/h");
        const auto cruise = [&] {
            t.pedals(t.car().speed() < 20 * kKmh ? 0.4f : 0.0f, 0, 0);
            t.frame();
        };
        const glm::vec3 from = t.position();
        t.input().setHeld(engine::Key::Right, true);
        for (int i = 0; i < static_cast<int>(held * 60); ++i) cruise();
        t.input().setHeld(engine::Key::Right, false);
        for (int i = 0; i < 60; ++i) cruise();
        const glm::vec3 nose = t.car().transform().forward();
        std::printf("%.1f s: %.0f deg, %.1f m   ", held, glm::degrees(std::atan2(nose.x, nose.z)),
                    t.position().x - from.x);
    }
    std::printf("\n");
}

}  // namespace

int main() {
    engine::log().setEcho(false);
    std::printf("car: %s\n", content::kCars[0].name);
    resting();
    accelerating();
    coasting();
    braking("brake:", 0, 1, false);
    braking("Down:", -1, 0, false);
    braking("handbrake:", 0, 0, true);
    turningCircle();
    handbrakeTurn();
    fullLockTurn("lift off:", 0);
    fullLockTurn("foot down:", 1);
    keyTurns();
    return 0;
}
