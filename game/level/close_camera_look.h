#pragma once

#include "engine/physics/layers.h"
#include "engine/scene/component.h"

namespace game {

/// How the follow camera looks when a wall has pulled it in: on the camera under the chase rig
/// (whose VehicleCamera puts the rig where the view meets the wall), it stands a little in
/// front of the wall, so that no inside of a building is drawn, and the closer it is pulled the
/// higher it rises and the more it looks down, so that the car is seen whole from above rather
/// than along its roof.
class CloseCameraLook : public engine::Component {
  public:
    float wallMargin = 1.0f;  ///< metres kept from the wall, towards the car
    float rise = 8.0f;        ///< metres up when pulled right in
    /// Where a raised camera looks: this far beyond the car's look point, so that the car sits
    /// in the lower half of the picture with some road ahead of it.
    float lookAhead = 1.5f;

    /// Room kept between the camera and any building face beside or behind it.
    float faceClearance = 0.6f;

  protected:
    void lateUpdate() override;

  private:
    void keepOffFaces(engine::layers::Mask blockers);
};

}  // namespace game
