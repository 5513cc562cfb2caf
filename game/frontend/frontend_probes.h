#pragma once

namespace game {

/// Names the garage's and the level selection's probes and operations for the automation
/// driver.
void registerFrontendProbes();

}  // namespace game
