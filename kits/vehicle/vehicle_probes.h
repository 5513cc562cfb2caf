#pragma once

namespace kits {

/// Makes the car's and the driver bot's state readable by tools: "Car.speed",
/// "Car.wheelsOnGround", "DriverBot.arrived", "DriverBot.driving".
void registerVehicleProbes();

}  // namespace kits
