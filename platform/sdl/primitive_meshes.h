#pragma once

#include <vector>

#include "engine/render/render_components.h"

namespace platform {

/// Position, normal and texture coordinate of one vertex.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

/// The unit primitives, as triangles: box and plane 1 m across (plane on XZ facing up),
/// cylinder and sphere 1 m wide (cylinder 1 m tall), capsule 1 m wide and 2 m tall.
std::vector<MeshVertex> primitiveMesh(engine::MeshShape shape);

}  // namespace platform
