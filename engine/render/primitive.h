#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/render/render_components.h"
#include "engine/scene/game_object.h"

namespace engine {

/// Adds a child of `parent` drawn as one primitive: at `localPosition`, scaled to `size` (so a
/// unit box becomes a box of that size), turned by `eulerDegrees`. Returns its renderer, for a
/// surface pattern or the static-geometry flag.
MeshRenderer& addPrimitive(GameObject& parent, std::string name, MeshShape shape,
                           glm::vec3 localPosition, glm::vec3 size, glm::vec4 color,
                           glm::vec3 eulerDegrees = glm::vec3{0.0f});

}  // namespace engine
