#pragma once

#include <string_view>

#include "engine/scene/world.h"

namespace curbside {

/// Finds the scene object a tester names (see the automation protocol):
/// a name; a path "Parent/Child" whose "#k" is the k-th child; "@Class" or "@Class[k]", the
/// (k-th) active object carrying a component of that class; "tag:NAME" or "tag:NAME[k]", the
/// (k-th) active object with that tag. Names and paths cover inactive objects too; every loaded
/// scene is searched in hierarchy order, then the objects that survive loads. nullptr when absent.
engine::GameObject* lookupObject(const engine::World& world, std::string_view spec);

}  // namespace curbside
