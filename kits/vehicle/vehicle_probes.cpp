/*
 * Registers four named read-only values with the shared reflection registry, each as a small
 * lambda that calls a const getter on the car or the driver bot whenever a tool asks for it.
 */
#include "kits/vehicle/vehicle_probes.h"

#include "engine/scene/reflection.h"
#include "kits/vehicle/car.h"
#include "kits/vehicle/driver_bot.h"

namespace kits {

void registerVehicleProbes() {
    auto& reflection = engine::Reflection::instance();
    // The speed is widened to double before it is handed over, while the other probes return their
    // getter's own type.
    reflection.probe<Car>("speed", [](const Car& car) { return static_cast<double>(car.speed()); });
    reflection.probe<Car>("wheelsOnGround", [](const Car& car) { return car.wheelsOnGround(); });
    reflection.probe<DriverBot>("arrived", [](const DriverBot& bot) { return bot.hasArrived(); });
    reflection.probe<DriverBot>("driving", [](const DriverBot& bot) { return bot.isDriving(); });
}

}  // namespace kits
