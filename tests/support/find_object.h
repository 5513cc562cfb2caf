#pragma once

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace testing_support {

/// The first object of every loaded scene, inactive ones included, named `name`; nullptr when
/// there is none.
inline engine::GameObject* findObjectNamed(engine::World& world, const std::string& name) {
    engine::GameObject* found = nullptr;
    world.forEachObject(
        [&](engine::GameObject& o) {
            if (!found && o.name() == name) found = &o;
        },
        true);
    return found;
}

}  // namespace testing_support
