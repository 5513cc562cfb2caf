#pragma once

#include <vector>

#include "engine/render/render_components.h"
#include "engine/scene/world.h"

namespace engine {

/// The first enabled Camera on an active object tagged "MainCamera", or nullptr.
Camera* mainCamera(const World& world);

/// The enabled cameras on active objects in the order they draw: by depth, equal depths in
/// hierarchy order; each draws over the ones before it.
std::vector<Camera*> camerasInDrawOrder(const World& world);

/// The camera that draws the main view now: the last one in draw order whose viewport covers
/// the whole screen (smaller views such as the minimap sit on top of it), or nullptr.
Camera* mainViewCamera(const World& world);

}  // namespace engine
