#pragma once

namespace engine {
class Reflection;
}

namespace game {

/// Makes the level scene's state readable by tools ("GameManager.timeleft", …) and its scene-
/// event operations callable ("GameManager.levelcomplete"). Idempotent.
void registerLevelProbes(engine::Reflection& r);

}  // namespace game
