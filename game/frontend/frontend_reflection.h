#pragma once

namespace engine {
class Reflection;
}

namespace game {

/// Names the front end's operations for `invoke` and its probes.
void registerFrontendReflection(engine::Reflection& r);

}  // namespace game
