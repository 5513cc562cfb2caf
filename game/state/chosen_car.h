#pragma once

namespace game {

/// The car the player drives for the rest of the run: the index of the car the garage chose and
/// the level scene places. It is process-wide because it is handed from one scene to the next;
/// it is not saved (the garage sets it back to 0 each time it opens). The garage calls it
/// `gameplay::count`.
inline int chosenCar = 0;

}  // namespace game
