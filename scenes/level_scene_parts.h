#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/scene/scene.h"
#include "game/level/game_manager.h"
#include "game/level/tutorials.h"

namespace scenes::level_scene {

// The pieces the level scene is built from; buildMainScene puts them together.

/// "Field[index]", as objects held in an array field are named.
std::string indexed(const std::string& field, size_t index);

/// The city with traffic, every level's and story level's poses and markers, the cars, the
/// cameras and the confetti.
void buildWorld(engine::Scene& scene, game::GameManager& gm);
/// The finish pad's size, the score sphere's radius and the roadworks' size, in metres.
inline constexpr float kFinishSize = 10.0f;
inline constexpr float kSphereRadius = 1.5f;
inline constexpr float kWorksWidth = 1.8f;
inline constexpr float kWorksLength = 10.0f;
/// Makes a level's "Finish" the finish zone, with its marked kerb and column of light.
void buildFinishZone(engine::GameObject& finish);
/// A score sphere of the level's first leg, centred at `at`.
void buildScoreSphere(engine::GameObject& level, glm::vec3 at);
/// A fenced roadworks pit along the kerb that ends the run, centred at `centre` on the road.
void buildRoadworks(engine::GameObject& level, glm::vec3 centre);
/// The waiting passenger (first child) and the pick-up zone on a level's pick-up point.
void buildPickUp(engine::GameObject& pickup, size_t level);
/// What a garage car needs for a passenger to board: the door's target and trigger, a door
/// that swings on cars 0 and 1, the seated passengers and the boarding camera.
void buildBoarding(engine::GameObject& car, game::GameManager& gm, size_t index, glm::vec4 paint);
/// Sends every level's passenger to the door of whichever garage car the run drives.
void linkPassengers(game::GameManager& gm);
/// The heads-up display, the driving-control and minimap layers.
void buildHud(engine::Scene& scene, game::GameManager& gm);
/// The pedals, steering buttons, steering wheel and camera button on the driving-control layer.
void buildDrivingControls(engine::GameObject& controls, game::GameManager& gm);
/// The choice of driving controls: a button in the settings panel and the three choices.
void buildControlTypeChoice(engine::GameObject& canvasother, engine::GameObject& settingpanel,
                            game::GameManager& gm);
/// The popups and the side controls of `canvasother`.
void buildPopups(engine::Scene& scene, game::GameManager& gm);
/// The story's captions, dialogue and fade panels.
void buildStoryOverlay(engine::Scene& scene, game::GameManager& gm);
/// The first-run help pages.
void buildTutorial(engine::Scene& scene, game::GameManager& gm, game::Tutorials& tutorials);

}  // namespace scenes::level_scene
