#pragma once

namespace game {

/// Names the front end's operations for `invoke` and its probes; once, at start-up.
void registerFrontendReflection();

}  // namespace game
