#include "scenes/content/city.h"

#include <algorithm>
#include <string>

#include "engine/core/random.h"
#include "engine/nav/nav_surface.h"
#include "engine/physics/collider.h"
#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"
#include "kits/roads/road_network.h"
#include "scenes/content/physics_layers.h"

namespace content {
namespace {

constexpr glm::vec4 kFacades[] = {{0.78f, 0.72f, 0.62f, 1}, {0.55f, 0.6f, 0.68f, 1},
                                  {0.7f, 0.45f, 0.38f, 1},  {0.86f, 0.84f, 0.78f, 1},
                                  {0.42f, 0.46f, 0.52f, 1}, {0.66f, 0.6f, 0.46f, 1}};

engine::GameObject& box(engine::GameObject& parent, const std::string& name, glm::vec3 centre,
                        glm::vec3 size, glm::vec4 color, const char* material, int layer,
                        bool collide) {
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
    mesh.material = material;
    mesh.staticGeometry = true;
    return object;
}

}  // namespace

glm::vec3 CityLayout::intersection(int i, int j) const {
    return {static_cast<float>(i) * pitch(), 0.0f, static_cast<float>(j) * pitch()};
}

glm::vec2 CityLayout::extentMin() const {
    return glm::vec2{-config.streetWidth};
}

glm::vec2 CityLayout::extentMax() const {
    return {static_cast<float>(config.blocksX) * pitch() + config.streetWidth,
            static_cast<float>(config.blocksZ) * pitch() + config.streetWidth};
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
            // Up to four buildings on lots of the block, inside the pavement.
            const float inner = config.blockSize - 2.0f * config.sidewalk;
            const float lot = (inner - 2.0f) * 0.5f;
            for (int lx = 0; lx < 2; ++lx) {
                for (int lz = 0; lz < 2; ++lz) {
                    if (random.range(0, 8) == 0) continue;  // an empty lot
                    const float w = lot * random.range(0.7f, 1.0f);
                    const float d = lot * random.range(0.7f, 1.0f);
                    const float h = random.range(8.0f, 42.0f);
                    const glm::vec2 at = lo + glm::vec2{config.sidewalk} +
                                         glm::vec2{(static_cast<float>(lx) + 0.5f) * (lot + 2.0f),
                                                   (static_cast<float>(lz) + 0.5f) * (lot + 2.0f)};
                    city.buildings.push_back(
                        {{at.x, config.kerbHeight, at.y}, {w, h, d}, kFacades[random.range(0, 6)]});
                }
            }
        }
    }
    // Refuelling spots by the kerb, in the middle of a few streets.
    for (int k = 0; k < 6; ++k) {
        const int i = random.range(0, config.blocksX + 1);
        const int j = random.range(0, config.blocksZ);
        const glm::vec3 a = city.intersection(i, j);
        city.refuelSpots.push_back(
            a + glm::vec3{config.streetWidth * 0.25f, 0.0f, city.pitch() * 0.5f});
    }
    return city;
}

engine::GameObject& buildCity(engine::Scene& scene, const CityLayout& layout) {
    const CityConfig& config = layout.config;
    auto& city = scene.createObject("City");
    const glm::vec2 lo = layout.extentMin() - glm::vec2{40.0f};
    const glm::vec2 hi = layout.extentMax() + glm::vec2{40.0f};
    const glm::vec2 size = hi - lo;
    const glm::vec2 mid = (lo + hi) * 0.5f;

    box(city, "Ground", {mid.x, -0.5f, mid.y}, {size.x, 1.0f, size.y}, {0.33f, 0.5f, 0.3f, 1},
        "grass", layers::kGround, true);
    auto& streets = city.createChild("Streets");
    for (int i = 0; i <= config.blocksX; ++i) {
        box(streets, "StreetZ",
            {static_cast<float>(i) * layout.pitch(), 0.005f,
             static_cast<float>(config.blocksZ) * layout.pitch() * 0.5f},
            {config.streetWidth, 0.01f,
             static_cast<float>(config.blocksZ) * layout.pitch() + config.streetWidth},
            {0.22f, 0.22f, 0.24f, 1}, "road", layers::kGround, false);
    }
    for (int j = 0; j <= config.blocksZ; ++j) {
        box(streets, "StreetX",
            {static_cast<float>(config.blocksX) * layout.pitch() * 0.5f, 0.006f,
             static_cast<float>(j) * layout.pitch()},
            {static_cast<float>(config.blocksX) * layout.pitch() + config.streetWidth, 0.01f,
             config.streetWidth},
            {0.22f, 0.22f, 0.24f, 1}, "road", layers::kGround, false);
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
                "sidewalk", layers::kGround, true);
        }
    }

    auto& buildings = city.createChild("Buildings");
    for (const Building& b : layout.buildings) {
        box(buildings, "Building", b.centre + glm::vec3{0, b.size.y * 0.5f, 0}, b.size, b.color,
            "windows", layers::kBuildings, true);
    }

    auto& roads = city.addComponent<kits::RoadNetwork>();
    roads.laneOffset = config.streetWidth * 0.25f;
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
    for (const Building& b : layout.buildings) {
        const glm::vec2 c{b.centre.x, b.centre.z};
        const glm::vec2 h{b.size.x * 0.5f + 0.4f, b.size.z * 0.5f + 0.4f};
        ground.block(c - h, c + h);
    }

    auto& fuel = city.createChild("RefuelSpots");
    for (size_t k = 0; k < layout.refuelSpots.size(); ++k) {
        auto& spot = fuel.createChild("RefuelSpot[" + std::to_string(k) + "]");
        spot.setTag("ShowAddFuelBtn");
        spot.setLayer(layers::kZones);
        spot.transform().setLocalPosition(layout.refuelSpots[k] + glm::vec3{0, 1.0f, 0});
        auto& trigger = spot.addComponent<engine::BoxCollider>();
        trigger.size = {4.0f, 2.0f, 8.0f};
        trigger.setTrigger(true);
        trigger.staticGeometry = true;
        auto& pump = spot.createChild("Pump");
        pump.transform().setLocalPosition({3.2f, 0.0f, 0.0f});
        pump.transform().setLocalScale({0.8f, 2.0f, 0.8f});
        pump.addComponent<engine::MeshRenderer>().color = {0.85f, 0.15f, 0.1f, 1};
    }

    auto& sun = city.createChild("Sun");
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    sun.addComponent<engine::Light>();
    return city;
}

}  // namespace content
