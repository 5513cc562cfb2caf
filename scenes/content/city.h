#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/scene.h"

namespace content {

/// The four sides of the city, by the way out of it: West is towards −x, South towards −z.
enum class CitySide { West, East, South, North };

/// What stops a car at a side of the city: a quay with a railing above water, or a high
/// retaining wall with a grass bank and hills behind it.
enum class EdgeKind { Water, Wall };

/// The shape of the generated city.
struct CityConfig {
    std::uint64_t seed = 2026;
    int blocksX = 8;
    int blocksZ = 8;
    float blockSize = 46.0f;    ///< kerb to kerb
    float streetWidth = 14.0f;  ///< kerb to kerb, two lanes
    float sidewalk = 3.0f;
    float kerbHeight = 0.15f;
    /// Pavement between the outer streets' kerbs and the edge, room for pick-ups and for
    /// zones along the water.
    float edgeStrip = 7.0f;
    /// By CitySide: harbour water on two sides, the wall on the other two.
    EdgeKind edges[4] = {EdgeKind::Water, EdgeKind::Wall, EdgeKind::Water, EdgeKind::Wall};
};

/// A refuelling stop across a street, half-way along a block.
struct RefuelSpot {
    glm::vec3 centre{0.0f};  ///< on the street's centre line
    bool alongX = false;     ///< on a street along x (else along z)
};

struct Building {
    glm::vec3 centre{0.0f};  ///< of its footprint, on the pavement
    glm::vec3 size{1.0f};
    glm::vec4 color{1.0f};
};

/// A city laid out on a grid: streets along x = i · pitch and z = j · pitch (i, j from 0),
/// blocks of buildings between them, some blocks left open as squares for pick-ups and finishes,
/// and refuelling stops across a few street stretches. A built block shows the streets one
/// straight front on each side, its building line, a pavement's width in from the kerb: its
/// buildings stand on the corners of their lots there, and yard walls close the line between
/// them, so that nowhere along a block is there a recess a car could drive into.
struct CityLayout {
    CityConfig config;
    std::vector<Building> buildings;
    std::vector<Building> yardWalls;    ///< on the building line where no building stands
    std::vector<glm::vec3> openPlaces;  ///< centres of the open squares
    std::vector<RefuelSpot> refuelSpots;
    std::vector<glm::ivec2> openBlocks;

    float pitch() const { return config.blockSize + config.streetWidth; }
    /// The crossing of streets i (along z) and j (along x).
    glm::vec3 intersection(int i, int j) const;
    /// The inner faces of the edge, all round: everything a car can reach lies between them.
    glm::vec2 extentMin() const;
    glm::vec2 extentMax() const;
    EdgeKind edge(CitySide side) const { return config.edges[static_cast<int>(side)]; }
};

/// The same seed always gives the same city.
CityLayout generateCity(const CityConfig& config);

/// Builds the city's objects into a scene: ground, streets, kerbs and pavements, buildings
/// (static colliders on the "buildings" layer), the edge (quays with railings over the water,
/// whose surfaces are the children of "City/Water", and walls with hills behind; all solid on
/// the "buildings" layer), the road network, the walkable ground, the refuelling stops
/// (triggers across both lanes tagged "ShowAddFuelBtn", under a canopy between pumps) and the sun.
/// Returns the root "City".
engine::GameObject& buildCity(engine::Scene& scene, const CityLayout& layout);

}  // namespace content
