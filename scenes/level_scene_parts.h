#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/scene/scene.h"
#include "game/guidance/person_body.h"
#include "game/level/game_manager.h"
#include "game/level/tutorials.h"
#include "scenes/content/city.h"

namespace scenes::level_scene {

// The pieces the level scene is built from; buildMainScene puts them together.

/// "Field[index]", as objects held in an array field are named.
std::string indexed(const std::string& field, size_t index);

/// The city with traffic, every level's and story level's poses and markers, the cars, the
/// cameras and the win's confetti.
void buildWorld(engine::Scene& scene, game::GameManager& gm);
/// Every story level's objects: its car, poses, pick-up with its passenger, destination, the
/// cutscene cameras and the cast.
void buildStory(engine::Scene& scene, game::GameManager& gm, const content::CityLayout& city);

// Shared pieces of the world.
/// Puts `object` at `at` with a minimap marker and a beacon of `height` metres over it.
engine::GameObject& markWith(engine::GameObject& object, glm::vec3 at, const char* icon,
                             glm::vec4 color, float height);
/// A new child of `parent` made a marked spot by markWith.
engine::GameObject& marker(engine::GameObject& parent, const std::string& name, glm::vec3 at,
                           const char* icon, glm::vec4 color, float height);
/// An empty child of `parent` at `at`.
engine::GameObject& pose(engine::GameObject& parent, const std::string& name, glm::vec3 at);
/// The guidance arrow floating above a car.
engine::GameObject& arrowAbove(engine::GameObject& car, const std::string& name);
/// The spinning, bobbing diamond over a pick-up spot.
void bobbingMarker(engine::GameObject& spot, float height, glm::vec4 color);
/// Leaves a car's seat off until the level hands it the controls.
void switchOffControls(engine::GameObject& car);
/// A camera object at the scene's root with the given depth.
engine::GameObject& camera(engine::Scene& scene, const std::string& name, float depth, bool active);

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
/// The same with a passenger of the given look (the story's cast).
void buildPickUp(engine::GameObject& pickup, const game::PersonLook& look);
/// A car's door target (where a boarding passenger walks to) and door trigger ("startFalse").
void buildDoorReach(engine::GameObject& car);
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
