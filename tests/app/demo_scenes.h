#pragma once

#include "engine/scene/world.h"

namespace demo {

/// Scenes that exercise the automation driver end to end, with no game rules:
/// "PopupDemo" — a menu under a welcome popup whose OK becomes pressable 1 s after the scene
/// starts; pressing it hides the popup. Level buttons save "Level" and load "Garage".
/// "Garage" — a scene with one marker object.
/// "WorldDemo" — a floating car among placed markers, beacons found by class, cones found by
/// tag, cameras of several depths and viewports, and an object that survives scene loads.
/// "Yard" — flat open ground with the game's car ("Player") at the origin, facing "Goal",
/// tagged "finishline", 50 m ahead.
void registerDemoScenes(engine::World& world);

}  // namespace demo
