#pragma once

#include <array>
#include <glm/glm.hpp>

#include "game/state/car_count.h"

namespace content {

/// How a car of the garage looks and drives.
struct CarModel {
    const char* name;
    glm::vec4 paint;
    glm::vec4 trim;    ///< stripe, roof sign and bumpers
    float bodyLength;  ///< metres
    float bodyHeight;
    float cabinLength;
    float cabinHeight;
    bool roofSign;      ///< the lit taxi sign on the roof
    float engineForce;  ///< pull of the driven wheels from a standstill, newtons
    float enginePower;  ///< at the wheels, watts: how long the pull lasts as speed rises
    float topSpeed;     ///< metres per second
};

/// The cars of the garage, by garage index; index 0 is the free one.
inline constexpr auto kCars = std::to_array<CarModel>({
    {"City Cab",
     {0.96f, 0.78f, 0.10f, 1},
     {0.10f, 0.10f, 0.10f, 1},
     4.2f,
     0.70f,
     2.2f,
     0.55f,
     true,
     3600,
     45000,
     30},
    {"Metro Saloon",
     {0.15f, 0.45f, 0.85f, 1},
     {0.92f, 0.92f, 0.95f, 1},
     4.5f,
     0.65f,
     2.4f,
     0.52f,
     true,
     3700,
     48000,
     31},
    {"Night Runner",
     {0.12f, 0.12f, 0.14f, 1},
     {0.95f, 0.75f, 0.10f, 1},
     4.4f,
     0.60f,
     2.0f,
     0.48f,
     true,
     4000,
     55000,
     33},
    {"Green Hopper",
     {0.20f, 0.70f, 0.35f, 1},
     {0.95f, 0.95f, 0.90f, 1},
     3.8f,
     0.75f,
     2.0f,
     0.62f,
     false,
     3500,
     42000,
     29},
    {"Cherry Coupe",
     {0.85f, 0.15f, 0.18f, 1},
     {0.98f, 0.98f, 0.98f, 1},
     4.1f,
     0.58f,
     1.7f,
     0.45f,
     false,
     4200,
     60000,
     34},
    {"Van Lines",
     {0.95f, 0.95f, 0.92f, 1},
     {0.90f, 0.35f, 0.10f, 1},
     4.8f,
     0.95f,
     3.2f,
     0.70f,
     true,
     3900,
     46000,
     28},
    {"Royal Limo",
     {0.35f, 0.18f, 0.55f, 1},
     {0.85f, 0.75f, 0.45f, 1},
     5.4f,
     0.66f,
     3.0f,
     0.50f,
     false,
     4100,
     58000,
     33},
});
static_assert(kCars.size() == game::kCarCount, "one entry a car");

}  // namespace content
