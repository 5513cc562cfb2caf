/*
 * Looks before adding, so callers in one world share the same DriveInputs.
 */
#include "kits/vehicle/drive_inputs.h"

namespace kits {

DriveInputs& DriveInputs::of(engine::World& world) {
    if (auto* found = world.system<DriveInputs>()) return *found;
    return world.addSystem<DriveInputs>();
}

}  // namespace kits
