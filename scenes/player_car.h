#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/scene/game_object.h"
#include "scenes/content/cars.h"

namespace scenes {

/// Builds a drivable car under `parent` (or as a root of `scene` when `parent` is null): a
/// Rigidbody with a chassis collider, the raycast-vehicle Car with its driver's seat
/// (CarControls, switched on), and a body, cabin and wheels to look at. The object is on the
/// vehicles layer, tagged "Player".
engine::GameObject& buildPlayerCar(engine::Scene& scene, engine::GameObject* parent,
                                   const std::string& name, glm::vec4 paint);
/// The same, shaped, painted and tuned as a car of the garage.
engine::GameObject& buildPlayerCar(engine::Scene& scene, engine::GameObject* parent,
                                   const std::string& name, const content::CarModel& model);

/// Where the axles sit from the middle of a car of this shape, metres.
float axleOffsetOf(const content::CarModel& model);
/// The looks of a garage car (body, cabin, stripe, bumper, roof sign, wheels) as children of
/// `car`, whose origin is on the ground: the level's cars and the garage's stand show the same.
void buildCarLooks(engine::GameObject& car, const content::CarModel& model);

}  // namespace scenes
