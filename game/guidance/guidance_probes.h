#pragma once

namespace engine {
class Reflection;
}

namespace game {

/// Makes the guidance and ambient components' state readable by tools
/// ("Directional_Arrow.pickupon", …) and their operations callable. Idempotent.
void registerGuidanceProbes(engine::Reflection& r);

}  // namespace game
