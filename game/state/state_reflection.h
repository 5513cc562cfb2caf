#pragma once

namespace game {

/// Makes the progress recorder's operations reachable by name for tools ("CLProgress.ResetData").
void registerStateOperations();

}  // namespace game
