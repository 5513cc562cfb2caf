#pragma once

namespace engine {
class Reflection;
}

namespace game {

/// Makes the progress recorder's operations reachable by name for tools ("CLProgress.ResetData").
void registerStateOperations(engine::Reflection& r);

}  // namespace game
