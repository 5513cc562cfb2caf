#pragma once

#include "engine/render/render_components.h"
#include "engine/scene/world.h"

namespace engine {

/// The first enabled Camera on an active object tagged "MainCamera", or nullptr.
Camera* mainCamera(const World& world);

}  // namespace engine
