// How the player's car gets out of what the city does to it, in the game's own city with the
// garage's first car, driven through its seat with the keys as a player drives it.
//
// First a fixed set of hard manoeuvres: full lock onto a kerb, into a building's corner at 20
// and 40 km/h (nose first, and clipped with the car's front corner), into the middle of a
// block's front, along a building's front and along the city's edge wall at a shallow angle. After
// each the player holds Up and steers for the nearest lane; when that has not got the car going
// within 6 s, the player presses Reset and tries again. Each prints whether the car got free by
// itself, with Reset, or not at all, and in how many seconds.
//
// Then a random-input drive of 10 game minutes for each of five seeds, counting stuck episodes:
// Up held, slower than 0.5 m/s for over 2 s, and not at a wall straight ahead (where standing
// still is what Up should do). A stuck player presses Reset after 3 s.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/engine.h"
#include "engine/app/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "kits/vehicle/car.h"
#include "kits/vehicle/drive_inputs.h"
#include "scenes/content/cars.h"
#include "scenes/content/city.h"
#include "scenes/content/physics_layers.h"
#include "scenes/player_car.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kKmh = 1.0f / 3.6f;
using engine::Key;

// Counts the car's knocks against buildings and walls: the touches physics reports, and the
// sudden stops (a car stopped short of what it hits may be reported only later).
class Knocks : public engine::Component {
  public:
    int count = 0;

  protected:
    void onCollisionEnter(engine::GameObject& other) override {
        if (other.layer() == content::layers::kBuildings) ++count;
    }
    void update() override {
        const auto* body = gameObject().getComponent<engine::Rigidbody>();
        const float speed = body ? glm::length(body->velocity()) : 0.0f;
        if (m_speed - speed > 1.5f) ++count;  // 9 g: no brake or kerb does that
        m_speed = speed;
    }

  private:
    float m_speed = 0.0f;
};

struct Lane {
    glm::vec3 point;      // on the lane, nearest the car
    glm::vec3 direction;  // along it
};

// The city with the player's car in it, nothing else.
class Town {
  public:
    Town() : m_layout(content::generateCity({})) {
        m_engine = std::make_unique<engine::Engine>();
        engine::World& world = m_engine->world();
        world.registerScene("Town", [this](engine::Scene& scene) {
            content::buildCity(scene, m_layout);
            scenes::buildPlayerCar(scene, nullptr, "Player", content::kCars[0])
                .transform()
                .setPosition({3.5f, 0.5f, 12.0f});
        });
        world.loadScene("Town");
        world.endFrame();
        m_car = kits::findPlayerCar(world);
        m_knocks = &m_car->gameObject().addComponent<Knocks>();
        run(1.0);
    }

    const content::CityLayout& layout() const { return m_layout; }
    kits::Car& car() { return *m_car; }
    engine::Input& input() { return m_engine->input(); }
    kits::DriveInputs& drive() { return kits::DriveInputs::of(m_engine->world()); }
    int knocks() const { return m_knocks->count; }
    glm::vec3 position() const { return m_car->transform().position(); }
    glm::vec3 heading() const {
        glm::vec3 f = m_car->transform().forward();
        f.y = 0;
        return glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3{0, 0, 1};
    }
    float speed() const {
        return glm::length(m_car->gameObject().getComponent<engine::Rigidbody>()->velocity());
    }
    double seconds() const { return static_cast<double>(m_frames) * kFrame; }

    void frame() {
        m_engine->frame(kFrame);
        ++m_frames;
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) frame();
    }
    void keys(bool up, bool down, float steer) {
        input().setHeld(Key::Up, up);
        input().setHeld(Key::Down, down);
        input().setHeld(Key::Left, steer < 0.0f);
        input().setHeld(Key::Right, steer > 0.0f);
    }
    void letGo() {
        keys(false, false, 0.0f);
        drive().held = {};
    }

    /// Sets the car down at rest at `at` facing `heading`, then gives it `speed` along it.
    void place(glm::vec3 at, glm::vec3 heading, float speed) {
        letGo();
        auto* body = m_car->gameObject().getComponent<engine::Rigidbody>();
        const float yaw = std::atan2(heading.x, heading.z);
        body->teleport(at + glm::vec3{0, 0.5f, 0}, glm::angleAxis(yaw, glm::vec3{0, 1, 0}));
        run(0.5);
        body->setVelocity(glm::normalize(heading) * speed);
    }

    /// The right-hand lane nearest the car, running the way it faces (or nearly).
    Lane nearestLane() const {
        const float pitch = m_layout.pitch();
        const float offset = m_layout.config.streetWidth * 0.25f;
        const glm::vec3 p = position();
        const glm::vec3 h = heading();
        std::optional<Lane> best;
        float bestScore = 1e9f;
        const auto consider = [&](glm::vec3 direction, glm::vec3 point) {
            const float score = glm::length(glm::vec2{point.x - p.x, point.z - p.z}) +
                                6.0f * (1.0f - glm::dot(direction, h));
            if (score < bestScore) {
                bestScore = score;
                best = Lane{point, direction};
            }
        };
        const float i =
            std::clamp(std::round(p.x / pitch), 0.0f, static_cast<float>(m_layout.config.blocksX));
        const float j =
            std::clamp(std::round(p.z / pitch), 0.0f, static_cast<float>(m_layout.config.blocksZ));
        for (const float sign : {1.0f, -1.0f}) {
            // Along z: +z drives on the +x side. Along x: +x drives on the −z side.
            consider({0, 0, sign}, {i * pitch + sign * offset, 0, p.z});
            consider({sign, 0, 0}, {p.x, 0, j * pitch - sign * offset});
        }
        return *best;
    }
    /// Left or Right (−1, 0, 1) for heading to a point `ahead` metres along the nearest lane.
    float steerForLane(float ahead = 12.0f) const {
        const Lane lane = nearestLane();
        const glm::vec3 to = lane.point + lane.direction * ahead - position();
        const glm::vec3 h = heading();
        const glm::vec3 right{h.z, 0, -h.x};
        const float angle = std::atan2(glm::dot(to, right), glm::dot(to, h));
        constexpr float kDeadBand = 0.14f;  // about 8 degrees
        return angle > kDeadBand ? 1.0f : angle < -kDeadBand ? -1.0f : 0.0f;
    }

    /// A wall (a building or the edge) straight ahead of the nose, squarely in the way.
    bool wallAhead() {
        auto* physics = m_engine->world().system<engine::PhysicsWorld>();
        const glm::vec3 h = heading();
        const glm::vec3 from = position() + glm::vec3{0, 0.7f, 0};
        const auto hit =
            physics->raycast(from, h, 3.3f, engine::layers::mask(content::layers::kBuildings));
        return hit && glm::dot(hit->normal, h) < -0.87f;
    }

  private:
    content::CityLayout m_layout;
    std::unique_ptr<engine::Engine> m_engine;
    kits::Car* m_car = nullptr;
    Knocks* m_knocks = nullptr;
    long m_frames = 0;
};

// Where the manoeuvres happen: block (2, 3), whose west side has a building on both lots, and
// the street west of it.
constexpr int kBlockX = 2;
constexpr int kBlockZ = 3;

struct Site {
    glm::vec2 lo;             // the block's south-west kerb corner
    content::Building south;  // on the lot at the block's south-west
    content::Building north;  // on the lot north of it
    float streetX;            // centre line of the street west of the block
};

std::optional<Site> siteOf(const content::CityLayout& city) {
    const float half = city.config.streetWidth * 0.5f;
    Site site;
    site.lo = {kBlockX * city.pitch() + half, kBlockZ * city.pitch() + half};
    site.streetX = kBlockX * city.pitch();
    const float mid = city.config.blockSize * 0.5f;
    bool south = false, north = false;
    for (const content::Building& b : city.buildings) {
        const glm::vec2 at = glm::vec2{b.centre.x, b.centre.z} - site.lo;
        if (at.x < 0 || at.x > mid || at.y < 0 || at.y > city.config.blockSize) continue;
        // The lot a building stands on is where its middle is; the south lot is the one with
        // its middle nearest the block's south kerb.
        if (at.y < mid && (!south || b.centre.z < site.south.centre.z)) {
            site.south = b;
            south = true;
        } else if (at.y >= mid && (!north || b.centre.z < site.north.centre.z)) {
            site.north = b;
            north = true;
        }
    }
    if (!south || !north) return std::nullopt;
    return site;
}

float minX(const content::Building& b) {
    return b.centre.x - b.size.x * 0.5f;
}
float minZ(const content::Building& b) {
    return b.centre.z - b.size.z * 0.5f;
}
float maxZ(const content::Building& b) {
    return b.centre.z + b.size.z * 0.5f;
}

glm::vec3 turned(glm::vec3 forward, float degreesRight) {
    const float a = glm::radians(degreesRight);
    const glm::vec3 right{forward.z, 0, -forward.x};
    return glm::normalize(forward * std::cos(a) + right * std::sin(a));
}

struct Manoeuvre {
    std::string name;
    glm::vec3 start;
    glm::vec3 heading;
    float speed;            // m/s as it starts
    float fullLock = 0.0f;  // seconds of full right lock (held hard, like a stick) first
};

struct Result {
    bool free = false;
    bool reset = false;
    double seconds = 0.0;  // from the first knock (or the end of the lock) to free
    float kept = -1.0f;    // share of the speed kept half a second after the first knock
};

// The player tries to drive on: Up, steering for the lane, until the car has gone 6 m at a
// walking pace or more; false when it has not within `limit` seconds.
bool driveOn(Town& town, double limit) {
    const glm::vec3 from = town.position();
    const double start = town.seconds();
    while (town.seconds() - start < limit) {
        town.keys(true, false, town.steerForLane());
        town.frame();
        if (glm::length(town.position() - from) > 6.0f && town.speed() > 2.0f) return true;
    }
    return false;
}

Result perform(const Manoeuvre& m) {
    Town town;
    town.place(m.start, m.heading, m.speed);
    Result result;
    // The mistake: the lock, then straight on with Up held until it has knocked into something
    // (or 8 s passed).
    if (m.fullLock > 0.0f) {
        town.drive().held = {1.0f, 1.0f, 0.0f};
        town.run(m.fullLock);
        town.drive().held = {};
    }
    const int knocksBefore = town.knocks();
    float before = town.speed();
    const double mistakeEnd = town.seconds() + 8.0;
    while (town.knocks() == knocksBefore && town.seconds() < mistakeEnd) {
        before = town.speed();
        town.keys(true, false, 0.0f);
        town.frame();
    }
    const double from = town.seconds();
    if (town.knocks() > knocksBefore) {
        town.run(0.5);
        result.kept = before > 0.5f ? town.speed() / before : -1.0f;
    }
    result.free = driveOn(town, 6.0);
    if (!result.free) {
        // Stuck: let go, press Reset, and drive on again.
        town.letGo();
        town.run(0.3);
        town.input().tap(Key::Reset);
        town.run(0.5);
        result.reset = true;
        result.free = driveOn(town, 6.0);
    }
    result.seconds = town.seconds() - from;
    return result;
}

void manoeuvres() {
    const content::CityLayout city = content::generateCity({});
    const std::optional<Site> found = siteOf(city);
    if (!found) return (void)std::puts("manoeuvres: block (2, 3) has no two buildings on its west");
    const Site& s = *found;
    const float lane = s.streetX + city.config.streetWidth * 0.25f;
    const glm::vec3 north{0, 0, 1};
    // The corner of the south building nearest the crossing, hit 30 degrees off the street.
    const glm::vec3 corner{minX(s.south), 0, minZ(s.south)};
    const glm::vec3 toCorner = turned(north, 30.0f);
    // Aimed so that the corner meets the car's right front corner, not the middle of its nose:
    // cutting a corner too fine.
    const glm::vec3 clipped = corner - glm::vec3{toCorner.z, 0, -toCorner.x} * 0.85f;
    const float gapMid = 0.5f * (maxZ(s.south) + minZ(s.north));
    const glm::vec2 hi = city.extentMax();
    const Manoeuvre list[] = {
        {"full lock onto the kerb at 20 km/h", {lane, 0, s.lo.y + 4.0f}, north, 20 * kKmh, 0.9f},
        {"into a building's corner nose first at 20 km/h", corner - toCorner * 14.0f, toCorner,
         20 * kKmh},
        {"into a building's corner nose first at 40 km/h", corner - toCorner * 18.0f, toCorner,
         40 * kKmh},
        {"a building's corner clipped at 20 km/h", clipped - toCorner * 14.0f, toCorner, 20 * kKmh},
        {"a building's corner clipped at 40 km/h", clipped - toCorner * 18.0f, toCorner, 40 * kKmh},
        {"into the block's front between two buildings at 20 km/h",
         {s.streetX - 2.0f, 0, gapMid},
         {1, 0, 0},
         20 * kKmh},
        {"along a building's front at 10 degrees, 30 km/h",
         {s.lo.x + 1.0f, 0, s.lo.y + 4.0f},  // wholly on the pavement
         turned(north, 10.0f),
         30 * kKmh},
        {"along the edge wall at 15 degrees, 40 km/h",
         {hi.x - 4.0f, 0, 4.0f * city.pitch() + 10.0f},
         turned(north, 15.0f),
         40 * kKmh},
    };
    std::printf(
        "site: block (%d, %d), gap between its west buildings %.1f m, their fronts %.1f "
        "and %.1f m in from the kerb\n",
        kBlockX, kBlockZ, minZ(s.north) - maxZ(s.south), minX(s.south) - s.lo.x,
        minX(s.north) - s.lo.x);
    int byItself = 0, withReset = 0;
    for (const Manoeuvre& m : list) {
        const Result r = perform(m);
        std::string kept =
            r.kept >= 0.0f ? ", " + std::to_string(static_cast<int>(std::lround(r.kept * 100.0f))) +
                                 " % of its speed kept after the knock"
                           : "";
        std::printf("  %-58s %s in %.1f s%s\n", m.name.c_str(),
                    !r.free   ? "NOT FREE"
                    : r.reset ? "free with Reset"
                              : "free by itself",
                    r.seconds, kept.c_str());
        byItself += r.free && !r.reset ? 1 : 0;
        withReset += r.free && r.reset ? 1 : 0;
    }
    const int total = static_cast<int>(std::size(list));
    std::printf("manoeuvres: %d of %d free by themselves, %d with Reset, %d not free\n", byItself,
                total, withReset, total - byItself - withReset);
}

struct Tally {
    int episodes = 0;
    double stuckSeconds = 0.0;
    int resets = 0;
    int freedByReset = 0;
    int knocks = 0;
};

// Random keys as a player mashing them: mostly Up, some coasting and Down; Left, Right or
// straight; each held for 0.3 to 3 s.
Tally randomDrive(std::uint64_t seed, double minutes) {
    Town town;
    engine::Random random(seed);
    const content::CityLayout& city = town.layout();
    const glm::vec3 crossing = city.intersection(random.range(1, city.config.blocksX),
                                                 random.range(1, city.config.blocksZ));
    town.place(crossing + glm::vec3{city.config.streetWidth * 0.25f, 0, 12.0f}, {0, 0, 1}, 0.0f);
    Tally tally;
    const int knocksAtStart = town.knocks();
    double segmentEnd = 0.0;
    bool up = false, down = false;
    float steer = 0.0f;
    double slowFor = 0.0;
    bool counted = false;
    double resetAt = -1.0;  // when the last Reset was pressed (to see whether it freed the car)
    glm::vec3 resetFrom{0.0f};
    const double end = town.seconds() + minutes * 60.0;
    while (town.seconds() < end) {
        if (town.seconds() >= segmentEnd) {
            const int pedal = random.range(0, 20);
            up = pedal < 14;
            down = pedal >= 17;
            steer = static_cast<float>(random.range(0, 3) - 1);
            segmentEnd = town.seconds() + random.range(0.3f, 3.0f);
        }
        town.keys(up, down, steer);
        town.frame();
        const bool slow = town.speed() < 0.5f;
        if (up && slow && !town.wallAhead()) {
            slowFor += kFrame;
        } else {
            if (counted) tally.stuckSeconds += slowFor;
            slowFor = 0.0;
            counted = false;
        }
        if (slowFor > 2.0 && !counted) {
            ++tally.episodes;
            counted = true;
        }
        if (slowFor > 3.0 && resetAt < 0.0) {
            town.input().tap(Key::Reset);
            ++tally.resets;
            resetAt = town.seconds();
            resetFrom = town.position();
            tally.stuckSeconds += slowFor;
            slowFor = 0.0;
            counted = false;
        }
        // A Reset freed the car when it has got 6 m away within 4 s of it.
        if (resetAt >= 0.0 && town.seconds() - resetAt < 4.0 &&
            glm::length(town.position() - resetFrom) > 6.0f && town.speed() > 2.0f) {
            ++tally.freedByReset;
            resetAt = -1.0;
        } else if (resetAt >= 0.0 && town.seconds() - resetAt >= 4.0) {
            resetAt = -1.0;
        }
    }
    if (counted) tally.stuckSeconds += slowFor;
    tally.knocks = town.knocks() - knocksAtStart;
    return tally;
}

void randomDrives() {
    constexpr double kMinutes = 10.0;
    Tally all;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        const Tally t = randomDrive(seed, kMinutes);
        std::printf(
            "  seed %llu: %d stuck episodes, %.0f s stuck, %d knocks, Reset pressed %d "
            "times, freed the car %d times\n",
            static_cast<unsigned long long>(seed), t.episodes, t.stuckSeconds, t.knocks, t.resets,
            t.freedByReset);
        all.episodes += t.episodes;
        all.stuckSeconds += t.stuckSeconds;
        all.resets += t.resets;
        all.freedByReset += t.freedByReset;
        all.knocks += t.knocks;
    }
    std::printf(
        "random drives, 5 x %.0f game minutes: %d stuck episodes, %.0f s stuck, %d "
        "knocks, %d of %d Resets freed the car\n",
        kMinutes, all.episodes, all.stuckSeconds, all.knocks, all.freedByReset, all.resets);
}

}  // namespace

int main() {
    engine::log().setEcho(false);
    std::printf("car: %s\n", content::kCars[0].name);
    manoeuvres();
    randomDrives();
    return 0;
}
