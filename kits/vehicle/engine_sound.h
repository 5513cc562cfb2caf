#pragma once

#include "engine/scene/component.h"

namespace kits {

/// The engine's hum on a car: loops the AudioSource on its object ("engine_hum" when it has no
/// clip) and turns it up with speed and throttle.
class EngineSound : public engine::Component {
  public:
    float idleVolume = 0.15f;
    float fullVolume = 0.6f;

  protected:
    void start() override;
    void update() override;
};

}  // namespace kits
