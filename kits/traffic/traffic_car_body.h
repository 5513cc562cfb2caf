#pragma once

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"

namespace kits {

/// The kinds of car the city's traffic is made of. None of them has a roof sign or the
/// player's taxi colours, so a player never mistakes one for a cab.
enum class TrafficBodyStyle { Hatchback, Saloon, Van };
inline constexpr int kTrafficBodyStyles = 3;

/// The outside measures of a traffic car, in metres, from the road up.
struct TrafficCarShape {
    float length;
    float width;
    float height;       ///< to the roof
    float bodyHeight;   ///< of the painted lower body, from its underside 0.3 m up
    float cabinHeight;  ///< of the glasshouse on top of it (for the van, its window band)
    float cabinLength;
    float cabinShift;  ///< of the glasshouse's middle forwards of the car's middle
};

const TrafficCarShape& trafficCarShape(TrafficBodyStyle style);

/// Adds the looks of a traffic car under `car`: a painted body, a glasshouse, four wheels,
/// headlights and tail lights, eight primitives (the renderer instances them, so a street full
/// costs little). Looks only: the collider is the caller's.
void buildTrafficCarBody(engine::GameObject& car, TrafficBodyStyle style, glm::vec4 paint);

}  // namespace kits
