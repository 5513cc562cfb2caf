#pragma once

namespace engine {
class Reflection;
}

namespace game {

/// Names the garage's and the level selection's probes and operations for the automation
/// driver.
void registerFrontendProbes(engine::Reflection& r);

}  // namespace game
