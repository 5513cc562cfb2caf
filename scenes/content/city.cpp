#include "scenes/content/city.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>

#include "engine/core/random.h"
#include "engine/nav/nav_surface.h"
#include "engine/physics/collider.h"
#include "engine/render/primitive.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "kits/roads/road_network.h"
#include "scenes/content/physics_layers.h"

namespace content {
namespace {

using Pattern = engine::SurfacePattern;

constexpr glm::vec4 kFacades[] = {{0.78f, 0.72f, 0.62f, 1}, {0.55f, 0.6f, 0.68f, 1},
                                  {0.7f, 0.45f, 0.38f, 1},  {0.86f, 0.84f, 0.78f, 1},
                                  {0.42f, 0.46f, 0.52f, 1}, {0.66f, 0.6f, 0.46f, 1}};

engine::GameObject& box(engine::GameObject& parent, const std::string& name, glm::vec3 centre,
                        glm::vec3 size, glm::vec4 color, Pattern pattern, int layer, bool collide) {
    auto& object = parent.createChild(name);
    object.setLayer(layer);
    object.transform().setLocalPosition(centre);
    if (collide) {
        auto& collider = object.addComponent<engine::BoxCollider>();
        collider.size = size;
        collider.staticGeometry = true;
    }
    auto& look = object.createChild("Mesh");
    look.transform().setLocalScale(size);
    auto& mesh = look.addComponent<engine::MeshRenderer>();
    mesh.color = color;
    mesh.pattern = pattern;
    mesh.staticGeometry = true;
    return object;
}

// Something only to look at, never reached by a car: no collider.
engine::GameObject& scenery(engine::GameObject& parent, const std::string& name, glm::vec3 centre,
                            glm::vec3 size, glm::vec4 color, Pattern pattern = Pattern::Plain,
                            engine::MeshShape shape = engine::MeshShape::Box) {
    auto& mesh = engine::addPrimitive(parent, name, shape, centre, size, color);
    mesh.pattern = pattern;
    mesh.staticGeometry = true;
    return mesh.gameObject();
}

constexpr glm::vec4 kFuelRed{0.82f, 0.12f, 0.1f, 1};
constexpr glm::vec4 kFuelWhite{0.95f, 0.95f, 0.92f, 1};

// A filling stop across a street stretch: the bay painted on the road, a canopy over it, a pump
// island on each pavement and a tall sign, so it reads as a fuel station from a block away.
// The trigger covers both lanes, so a car stopping in either direction is in it.
void buildRefuelSpot(engine::GameObject& parent, const std::string& name, const RefuelSpot& at,
                     const CityConfig& config) {
    constexpr float kLength = 14.0f;
    const float width = config.streetWidth;
    auto& spot = parent.createChild(name);
    spot.setTag("ShowAddFuelBtn");
    spot.setLayer(layers::kZones);
    spot.transform().setLocalPosition(at.centre);
    if (at.alongX)
        spot.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3{0, 1, 0}));
    auto& trigger = spot.addComponent<engine::BoxCollider>();
    trigger.center = {0, 1.0f, 0};
    trigger.size = {width, 2.0f, kLength};
    trigger.setTrigger(true);
    trigger.staticGeometry = true;

    scenery(spot, "Bay", {0, 0.013f, 0}, {width - 1.0f, 0.01f, kLength}, {0.85f, 0.7f, 0.1f, 1});
    scenery(spot, "BayInside", {0, 0.016f, 0}, {width - 2.0f, 0.01f, kLength - 1.0f},
            {0.3f, 0.3f, 0.32f, 1});
    scenery(spot, "Canopy", {0, 7.4f, 0}, {width + 2.0f * config.sidewalk, 0.6f, kLength},
            kFuelWhite);
    scenery(spot, "CanopyBand", {0, 7.0f, 0},
            {width + 2.0f * config.sidewalk + 0.1f, 0.3f, kLength + 0.1f}, kFuelRed);
    const float kerb = width * 0.5f + config.sidewalk * 0.5f;
    for (const float side : {-1.0f, 1.0f}) {
        const std::string which = side < 0 ? "West" : "East";
        // The island and the posts are solid, as a car mounting the pavement would find.
        box(spot, "PumpIsland" + which, {side * kerb, 0.25f, 0}, {1.2f, 0.2f, 6.0f}, kFuelWhite,
            Pattern::Plain, layers::kBuildings, true);
        for (const float along : {-2.0f, 2.0f}) {
            box(spot, "Pump" + which, {side * kerb, 1.05f, along}, {0.7f, 1.6f, 0.9f}, kFuelRed,
                Pattern::Plain, layers::kBuildings, true);
        }
        for (const float along : {-kLength * 0.5f + 0.5f, kLength * 0.5f - 0.5f}) {
            box(spot, "Post" + which, {side * kerb, 3.6f, along}, {0.3f, 6.8f, 0.3f}, kFuelWhite,
                Pattern::Plain, layers::kBuildings, true);
        }
    }
    scenery(spot, "SignPole", {kerb, 4.0f, kLength * 0.5f + 2.0f}, {0.25f, 8.0f, 0.25f},
            glm::vec4{0.3f, 0.32f, 0.35f, 1});
    scenery(spot, "Sign", {kerb, 8.2f, kLength * 0.5f + 2.0f}, {0.3f, 1.8f, 2.4f}, kFuelRed);
    scenery(spot, "SignDrop", {kerb, 8.2f, kLength * 0.5f + 2.0f}, {0.34f, 0.9f, 0.6f}, kFuelWhite,
            Pattern::Plain, engine::MeshShape::Sphere);
    // A column of red light over the stop, which the level lights over the nearest stop while
    // the tank is low: seen over the roofs, as the passenger's and the finish's are.
    engine::addPrimitive(spot, "FuelBeacon", engine::MeshShape::Cylinder, {0, 25.0f, 0},
                         {1.4f, 50.0f, 1.4f}, kFuelRed)
        .gameObject()
        .setActive(false);
}

constexpr glm::vec4 kStone{0.64f, 0.62f, 0.58f, 1};
constexpr glm::vec4 kRail{0.18f, 0.2f, 0.24f, 1};
constexpr glm::vec4 kWaterColor{0.16f, 0.38f, 0.55f, 1};
constexpr glm::vec4 kWallColor{0.6f, 0.5f, 0.42f, 1};
constexpr glm::vec4 kCoping{0.74f, 0.72f, 0.67f, 1};
constexpr glm::vec4 kBank{0.3f, 0.47f, 0.26f, 1};
constexpr glm::vec4 kHill{0.27f, 0.43f, 0.25f, 1};

// The quay and the wall are far higher than the chassis of any car (its box ends 1.2 m up), so
// no car climbs them, and thick enough that one fixed step at top speed cannot carry a car
// through.
constexpr float kQuayThickness = 1.2f;
constexpr float kQuayFoot = -1.4f;  // the quay's face goes down into the water
constexpr float kQuayTop = 1.1f;
constexpr float kRailTop = 1.75f;
constexpr float kWaterLevel = -0.9f;
constexpr float kWaterReach = 600.0f;
constexpr float kWallThickness = 2.0f;
constexpr float kWallTop = 3.2f;
constexpr float kCopingTop = 3.5f;
constexpr float kBankRise = 12.0f;
constexpr float kBankRun = 30.0f;
constexpr float kUplandReach = 320.0f;

// One side of the city seen from inside: `along` runs beside the edge, `outward` leaves the
// city, and distances out are measured from the edge's inner face.
struct SideFrame {
    glm::vec3 origin;  // on the inner face, where the side starts
    glm::vec3 along;
    glm::vec3 outward;
    float length;

    glm::vec3 at(float u, float out, float y) const {
        return origin + along * u + outward * out + glm::vec3{0, y, 0};
    }
    glm::vec3 size(float alongSize, float height, float outSize) const {
        return along.x != 0.0f ? glm::vec3{alongSize, height, outSize}
                               : glm::vec3{outSize, height, alongSize};
    }
    // A box spanning [u0, u1] along, [out0, out1] out and [y0, y1] up.
    std::pair<glm::vec3, glm::vec3> span(float u0, float u1, float out0, float out1, float y0,
                                         float y1) const {
        return {at((u0 + u1) * 0.5f, (out0 + out1) * 0.5f, (y0 + y1) * 0.5f),
                size(u1 - u0, y1 - y0, out1 - out0)};
    }
};

SideFrame sideFrame(const CityLayout& layout, CitySide side) {
    const glm::vec2 lo = layout.extentMin();
    const glm::vec2 hi = layout.extentMax();
    switch (side) {
        case CitySide::West:
            return {{lo.x, 0, lo.y}, {0, 0, 1}, {-1, 0, 0}, hi.y - lo.y};
        case CitySide::East:
            return {{hi.x, 0, lo.y}, {0, 0, 1}, {1, 0, 0}, hi.y - lo.y};
        case CitySide::South:
            return {{lo.x, 0, lo.y}, {1, 0, 0}, {0, 0, -1}, hi.x - lo.x};
        case CitySide::North:
            return {{lo.x, 0, hi.y}, {1, 0, 0}, {0, 0, 1}, hi.x - lo.x};
    }
    return {};
}

const char* sideName(CitySide side) {
    switch (side) {
        case CitySide::West:
            return "West";
        case CitySide::East:
            return "East";
        case CitySide::South:
            return "South";
        case CitySide::North:
            return "North";
    }
    return "";
}

float edgeThickness(EdgeKind kind) {
    return kind == EdgeKind::Water ? kQuayThickness : kWallThickness;
}

// A solid barrier with its looks as children, so that its collider can be taller than any one
// of them.
engine::GameObject& barrier(engine::GameObject& parent, const std::string& name,
                            std::pair<glm::vec3, glm::vec3> box) {
    auto& object = parent.createChild(name);
    object.setLayer(layers::kBuildings);
    object.transform().setLocalPosition(box.first);
    auto& collider = object.addComponent<engine::BoxCollider>();
    collider.size = box.second;
    collider.staticGeometry = true;
    return object;
}

void buildQuay(engine::GameObject& edge, engine::GameObject& water, const SideFrame& frame,
               CitySide side, float waterOffset) {
    const std::string name = sideName(side);
    // The quay runs past both ends of the side, closing the corners.
    const float u0 = -kWallThickness;
    const float u1 = frame.length + kWallThickness;
    auto& quay =
        barrier(edge, "Quay" + name, frame.span(u0, u1, 0.0f, kQuayThickness, kQuayFoot, kRailTop));
    const glm::vec3 origin = quay.transform().localPosition();
    const auto local = [&](std::pair<glm::vec3, glm::vec3> box) {
        return std::pair{box.first - origin, box.second};
    };
    const auto wall = local(frame.span(u0, u1, 0.0f, kQuayThickness, kQuayFoot, kQuayTop));
    scenery(quay, "Stone", wall.first, wall.second, kStone, Pattern::PavingGrid);
    const auto rail = local(frame.span(u0, u1, 0.45f, 0.6f, kRailTop - 0.12f, kRailTop));
    scenery(quay, "Rail", rail.first, rail.second, kRail);
    for (float u = 2.0f; u < frame.length; u += 4.0f) {
        const auto post = local(frame.span(u - 0.06f, u + 0.06f, 0.46f, 0.59f, kQuayTop, kRailTop));
        scenery(quay, "Post", post.first, post.second, kRail);
    }
    // The water stretches to the horizon; each side's sheet sits a little apart in height so
    // that where two meet at a corner neither flickers through the other.
    const auto sheet =
        frame.span(-kWaterReach, frame.length + kWaterReach, kQuayThickness,
                   kQuayThickness + kWaterReach, kWaterLevel - 2.0f, kWaterLevel + waterOffset);
    scenery(water, name, sheet.first, sheet.second, kWaterColor);
}

void buildWall(engine::GameObject& edge, const SideFrame& frame, CitySide side,
               std::uint64_t seed) {
    const std::string name = sideName(side);
    const float u0 = -kWallThickness;
    const float u1 = frame.length + kWallThickness;
    auto& wall =
        barrier(edge, "Wall" + name, frame.span(u0, u1, 0.0f, kWallThickness, 0.0f, kCopingTop));
    const glm::vec3 origin = wall.transform().localPosition();
    const auto local = [&](std::pair<glm::vec3, glm::vec3> box) {
        return std::pair{box.first - origin, box.second};
    };
    const auto stones = local(frame.span(u0, u1, 0.0f, kWallThickness, 0.0f, kWallTop));
    scenery(wall, "Stone", stones.first, stones.second, kWallColor, Pattern::PavingGrid);
    const auto coping =
        local(frame.span(u0, u1, -0.15f, kWallThickness + 0.15f, kWallTop, kCopingTop));
    scenery(wall, "Coping", coping.first, coping.second, kCoping);

    // Behind the wall a grass bank climbs to an upland with hills: the country, not more city.
    auto& country = edge.createChild("Country" + name);
    const float slope = std::sqrt(kBankRun * kBankRun + kBankRise * kBankRise);
    const glm::vec3 up = glm::normalize(frame.outward * kBankRun + glm::vec3{0, kBankRise, 0});
    const glm::quat tilt = glm::quatLookAtLH(up, {0, 1, 0});
    // The box's top face, not its middle, lies on the slope from the wall to the upland.
    const glm::vec3 bankMid = frame.at(frame.length * 0.5f, kWallThickness + kBankRun * 0.5f,
                                       kWallTop + kBankRise * 0.5f) -
                              tilt * glm::vec3{0, 0.5f, 0};
    auto& bank = scenery(country, "Bank", bankMid, {u1 - u0, 1.0f, slope}, kBank, Pattern::Mottled);
    bank.transform().setLocalRotation(tilt);
    const float plateau = kWallTop + kBankRise;
    const auto upland = frame.span(u0, u1, kWallThickness + kBankRun - 0.5f,
                                   kWallThickness + kUplandReach, 0.0f, plateau);
    scenery(country, "Upland", upland.first, upland.second, kBank, Pattern::Mottled);
    engine::Random random(seed);
    for (int k = 0; k < 9; ++k) {
        const float u = random.range(0.0f, frame.length);
        const float out = random.range(90.0f, 260.0f);
        const float radius = random.range(35.0f, 80.0f);
        const float height = random.range(14.0f, 40.0f);
        scenery(country, "Hill", frame.at(u, out, plateau),
                frame.size(radius * 2.0f, height * 2.0f, radius * 1.6f), kHill, Pattern::Mottled,
                engine::MeshShape::Sphere);
    }
}

// The way a player sees that the city ends: past the outer streets a kerbed pavement, then the
// quays over the harbour water or the wall below the hills. Nothing of it can be driven through.
void buildEdge(engine::GameObject& city, const CityLayout& layout) {
    const CityConfig& config = layout.config;
    auto& edge = city.createChild("Edge");
    auto& water = city.createChild("Water");
    float waterOffset = 0.0f;
    for (CitySide side : {CitySide::West, CitySide::East, CitySide::South, CitySide::North}) {
        const SideFrame frame = sideFrame(layout, side);
        // The strips beside x run between the ones beside z, which take the corners.
        const bool takesCorners = frame.along.z != 0.0f;
        const float u0 = takesCorners ? 0.0f : config.edgeStrip;
        const float u1 = frame.length - u0;
        const auto strip = frame.span(u0, u1, -config.edgeStrip, 0.0f, 0.0f, config.kerbHeight);
        box(edge, std::string("Promenade") + sideName(side), strip.first, strip.second,
            {0.7f, 0.7f, 0.68f, 1}, Pattern::PavingGrid, layers::kGround, true);
        if (layout.edge(side) == EdgeKind::Water) {
            buildQuay(edge, water, frame, side, waterOffset);
            waterOffset += 0.004f;
        } else {
            buildWall(edge, frame, side, config.seed + static_cast<std::uint64_t>(side));
        }
    }
}

constexpr float kYardWallThickness = 0.6f;
constexpr float kYardWallHeight = 2.6f;
constexpr glm::vec4 kYardWallColor{0.58f, 0.55f, 0.5f, 1};

// Closes a block's building line wherever no building stands on it: between the two buildings
// of a side, and all along an empty lot. `footprint` holds each lot's building size (x, z).
void addYardWalls(CityLayout& city, glm::vec2 lineLo, glm::vec2 lineHi,
                  const std::optional<glm::vec2> (&footprint)[2][2]) {
    const float y = city.config.kerbHeight;
    // Each side runs along one axis with two lots on it, the near lot from its start and the
    // far lot back from its end; `across` is where the line lies on the other axis, inside
    // the block from `inward`.
    struct Side {
        bool alongX;
        float across, inward;
        std::optional<glm::vec2> nearLot, farLot;
    };
    const Side sides[] = {
        {false, lineLo.x, 1.0f, footprint[0][0], footprint[0][1]},   // west
        {false, lineHi.x, -1.0f, footprint[1][0], footprint[1][1]},  // east
        {true, lineLo.y, 1.0f, footprint[0][0], footprint[1][0]},    // south
        {true, lineHi.y, -1.0f, footprint[0][1], footprint[1][1]},   // north
    };
    for (const Side& side : sides) {
        const float start = side.alongX ? lineLo.x : lineLo.y;
        const float end = side.alongX ? lineHi.x : lineHi.y;
        const auto reach = [&](const std::optional<glm::vec2>& size) {
            return size ? (side.alongX ? size->x : size->y) : 0.0f;
        };
        const float from = start + reach(side.nearLot);
        const float to = end - reach(side.farLot);
        if (to - from < 0.01f) continue;
        const float middle = side.across + side.inward * kYardWallThickness * 0.5f;
        const float along = (from + to) * 0.5f;
        const glm::vec3 centre =
            side.alongX ? glm::vec3{along, y, middle} : glm::vec3{middle, y, along};
        const glm::vec3 size = side.alongX
                                   ? glm::vec3{to - from, kYardWallHeight, kYardWallThickness}
                                   : glm::vec3{kYardWallThickness, kYardWallHeight, to - from};
        city.yardWalls.push_back({centre, size, kYardWallColor});
    }
}

}  // namespace

glm::vec3 CityLayout::intersection(int i, int j) const {
    return {static_cast<float>(i) * pitch(), 0.0f, static_cast<float>(j) * pitch()};
}

glm::vec2 CityLayout::extentMin() const {
    return glm::vec2{-(config.streetWidth * 0.5f + config.edgeStrip)};
}

glm::vec2 CityLayout::extentMax() const {
    const float beyond = config.streetWidth * 0.5f + config.edgeStrip;
    return {static_cast<float>(config.blocksX) * pitch() + beyond,
            static_cast<float>(config.blocksZ) * pitch() + beyond};
}

CityLayout generateCity(const CityConfig& config) {
    CityLayout city;
    city.config = config;
    engine::Random random(config.seed);
    const float half = config.streetWidth * 0.5f;
    for (int bx = 0; bx < config.blocksX; ++bx) {
        for (int bz = 0; bz < config.blocksZ; ++bz) {
            const glm::vec2 lo{static_cast<float>(bx) * city.pitch() + half,
                               static_cast<float>(bz) * city.pitch() + half};
            const glm::vec2 hi = lo + glm::vec2{config.blockSize};
            const glm::vec2 centre = (lo + hi) * 0.5f;
            // About one block in six is an open square.
            if (random.range(0, 6) == 0) {
                city.openBlocks.push_back({bx, bz});
                city.openPlaces.push_back({centre.x, config.kerbHeight, centre.y});
                continue;
            }
            // Up to four buildings, one on each corner lot of the block, with their street
            // faces on the building line; only their backs, in the yard, vary.
            const float inner = config.blockSize - 2.0f * config.sidewalk;
            const float lot = (inner - 2.0f) * 0.5f;
            const glm::vec2 lineLo = lo + glm::vec2{config.sidewalk};
            const glm::vec2 lineHi = hi - glm::vec2{config.sidewalk};
            // By lot, the footprint's far corner from the block's south-west one; none when
            // the lot is empty.
            std::optional<glm::vec2> footprint[2][2];
            for (int lx = 0; lx < 2; ++lx) {
                for (int lz = 0; lz < 2; ++lz) {
                    if (random.range(0, 8) == 0) continue;  // an empty lot
                    const float w = lot * random.range(0.7f, 1.0f);
                    const float d = lot * random.range(0.7f, 1.0f);
                    const float h = random.range(8.0f, 42.0f);
                    const glm::vec2 from{lx == 0 ? lineLo.x : lineHi.x - w,
                                         lz == 0 ? lineLo.y : lineHi.y - d};
                    const glm::vec2 at = from + glm::vec2{w, d} * 0.5f;
                    footprint[lx][lz] = glm::vec2{w, d};
                    city.buildings.push_back(
                        {{at.x, config.kerbHeight, at.y}, {w, h, d}, kFacades[random.range(0, 6)]});
                }
            }
            addYardWalls(city, lineLo, lineHi, footprint);
        }
    }
    // Refuelling stops on six street stretches spread over the city, chosen so that every
    // level's run passes one on its way (a stop costs no detour), and none where a passenger
    // waits. Each is the stretch east (along x) or north (along z) of crossing {i, j}.
    struct Stretch {
        int i, j;
        bool alongX;
    };
    constexpr Stretch kRefuelStretches[] = {{4, 6, true}, {3, 4, true},  {0, 6, false},
                                            {4, 2, true}, {1, 2, false}, {7, 3, false}};
    for (const Stretch& s : kRefuelStretches) {
        const int i = std::min(s.i, config.blocksX - (s.alongX ? 1 : 0));
        const int j = std::min(s.j, config.blocksZ - (s.alongX ? 0 : 1));
        const glm::vec3 halfWay =
            s.alongX ? glm::vec3{city.pitch() * 0.5f, 0, 0} : glm::vec3{0, 0, city.pitch() * 0.5f};
        city.refuelSpots.push_back({city.intersection(i, j) + halfWay, s.alongX});
    }
    return city;
}

engine::GameObject& buildCity(engine::Scene& scene, const CityLayout& layout) {
    const CityConfig& config = layout.config;
    auto& city = scene.createObject("City");
    // The ground reaches under the edge all round; past it is water or the country's upland.
    const glm::vec2 lo =
        layout.extentMin() - glm::vec2{edgeThickness(layout.edge(CitySide::West)),
                                       edgeThickness(layout.edge(CitySide::South))};
    const glm::vec2 hi =
        layout.extentMax() + glm::vec2{edgeThickness(layout.edge(CitySide::East)),
                                       edgeThickness(layout.edge(CitySide::North))};
    const glm::vec2 size = hi - lo;
    const glm::vec2 mid = (lo + hi) * 0.5f;

    box(city, "Ground", {mid.x, -0.5f, mid.y}, {size.x, 1.0f, size.y}, {0.33f, 0.5f, 0.3f, 1},
        Pattern::Mottled, layers::kGround, true);
    auto& streets = city.createChild("Streets");
    for (int i = 0; i <= config.blocksX; ++i) {
        box(streets, "StreetZ",
            {static_cast<float>(i) * layout.pitch(), 0.005f,
             static_cast<float>(config.blocksZ) * layout.pitch() * 0.5f},
            {config.streetWidth, 0.01f,
             static_cast<float>(config.blocksZ) * layout.pitch() + config.streetWidth},
            {0.22f, 0.22f, 0.24f, 1}, Pattern::LaneMarkings, layers::kGround, false);
    }
    for (int j = 0; j <= config.blocksZ; ++j) {
        box(streets, "StreetX",
            {static_cast<float>(config.blocksX) * layout.pitch() * 0.5f, 0.006f,
             static_cast<float>(j) * layout.pitch()},
            {static_cast<float>(config.blocksX) * layout.pitch() + config.streetWidth, 0.01f,
             config.streetWidth},
            {0.22f, 0.22f, 0.24f, 1}, Pattern::LaneMarkings, layers::kGround, false);
    }

    // Each block stands on a kerbed pavement slab, an obstacle a car can climb but not ignore.
    auto& blocks = city.createChild("Blocks");
    const float half = config.streetWidth * 0.5f;
    for (int bx = 0; bx < config.blocksX; ++bx) {
        for (int bz = 0; bz < config.blocksZ; ++bz) {
            const glm::vec3 centre{
                static_cast<float>(bx) * layout.pitch() + half + config.blockSize * 0.5f,
                config.kerbHeight * 0.5f,
                static_cast<float>(bz) * layout.pitch() + half + config.blockSize * 0.5f};
            const bool open = std::find(layout.openBlocks.begin(), layout.openBlocks.end(),
                                        glm::ivec2{bx, bz}) != layout.openBlocks.end();
            box(blocks, open ? "Square" : "Pavement", centre,
                {config.blockSize, config.kerbHeight, config.blockSize},
                open ? glm::vec4{0.62f, 0.6f, 0.55f, 1} : glm::vec4{0.7f, 0.7f, 0.68f, 1},
                Pattern::PavingGrid, layers::kGround, true);
        }
    }

    buildEdge(city, layout);

    auto& buildings = city.createChild("Buildings");
    for (const Building& b : layout.buildings) {
        box(buildings, "Building", b.centre + glm::vec3{0, b.size.y * 0.5f, 0}, b.size, b.color,
            Pattern::WindowRows, layers::kBuildings, true);
    }
    for (const Building& w : layout.yardWalls) {
        box(buildings, "YardWall", w.centre + glm::vec3{0, w.size.y * 0.5f, 0}, w.size, w.color,
            Pattern::PavingGrid, layers::kBuildings, true);
    }

    auto& roads = city.addComponent<kits::RoadNetwork>();
    roads.laneOffset = config.streetWidth * 0.25f;
    roads.halfWidth = config.streetWidth * 0.5f;
    for (int i = 0; i <= config.blocksX; ++i) {
        for (int j = 0; j <= config.blocksZ; ++j) roads.addNode(layout.intersection(i, j));
    }
    const auto node = [&](int i, int j) { return i * (config.blocksZ + 1) + j; };
    for (int i = 0; i <= config.blocksX; ++i) {
        for (int j = 0; j <= config.blocksZ; ++j) {
            if (i < config.blocksX) roads.connect(node(i, j), node(i + 1, j));
            if (j < config.blocksZ) roads.connect(node(i, j), node(i, j + 1));
        }
    }

    auto& ground = city.addComponent<engine::NavSurface>();
    const glm::vec2 navLo = layout.extentMin();
    const glm::vec2 navSize = layout.extentMax() - navLo;
    ground.reset(navLo, 1.0f, static_cast<int>(navSize.x), static_cast<int>(navSize.y));
    for (const std::vector<Building>* solids : {&layout.buildings, &layout.yardWalls}) {
        for (const Building& b : *solids) {
            const glm::vec2 c{b.centre.x, b.centre.z};
            const glm::vec2 h{b.size.x * 0.5f + 0.4f, b.size.z * 0.5f + 0.4f};
            ground.block(c - h, c + h);
        }
    }

    auto& fuel = city.createChild("RefuelSpots");
    for (size_t k = 0; k < layout.refuelSpots.size(); ++k)
        buildRefuelSpot(fuel, "RefuelSpot[" + std::to_string(k) + "]", layout.refuelSpots[k],
                        config);

    auto& sun = city.createChild("Sun");
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    sun.addComponent<engine::Light>();
    return city;
}

}  // namespace content
