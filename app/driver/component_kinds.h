#pragma once

#include <string_view>

#include "engine/scene/game_object.h"

namespace curbside {

/// The component of `kind` on `object`, as testers name kinds: the engine's own kinds (`Canvas`,
/// `Image`, `Text`, `Button`, `AudioSource`, `Camera`, `Animator`, `Collider`, `Rigidbody`) match
/// their subclasses too, so a BoxCollider is a `Collider`; any other kind is a component's class
/// name. nullptr when the object has none.
engine::Component* componentOfKind(engine::GameObject& object, std::string_view kind);

/// Whether `kind` is one of the engine's own kinds above.
bool isEngineKind(std::string_view kind);

}  // namespace curbside
