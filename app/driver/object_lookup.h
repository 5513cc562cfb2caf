#pragma once

#include <string_view>

#include "engine/scene/world.h"

namespace curbside {

/// Finds the scene object a tester names (see the automation protocol): a path of segments
/// "First/Child/#k", where "#k" is the k-th child. The first segment is a name (searched in the
/// whole hierarchy, inactive objects included), "@Class" / "@Class[k]" (the k-th active object
/// carrying a component of that class) or "tag:NAME" / "tag:NAME[k]" (the k-th active object
/// with that tag). Every loaded scene is searched in hierarchy order, then the objects that
/// survive loads; the first object the whole path resolves from wins. nullptr when absent.
engine::GameObject* lookupObject(const engine::World& world, std::string_view locator);

}  // namespace curbside
