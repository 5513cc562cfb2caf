#pragma once

#include "engine/physics/layers.h"
#include "kits/roads/road_layers.h"

namespace content {

/// The game's physics layers. The numbers are part of how the city behaves (what the driving
/// kits' rays stop for), so they stay as they are; the road users' come from the kits that
/// look for them.
namespace layers {
constexpr int kDefault = engine::layers::kDefault;
constexpr int kGround = 7;
constexpr int kBuildings = kits::road_layers::kBuildings;
constexpr int kVehicles = kits::road_layers::kVehicles;
constexpr int kTraffic = kits::road_layers::kTraffic;
/// Refuelling spots and other trigger zones.
constexpr int kZones = 11;
constexpr int kPeople = 12;
}  // namespace layers

}  // namespace content
