#pragma once

#include "engine/scene/component.h"

namespace kits {

/// The engine's hum on a car: loops the AudioSource on its object ("engine_hum" when it has no
/// clip) and turns it up with speed and throttle. The hum eases towards its level every frame,
/// but the source (and so the mixer) is told only when the level has moved by volumeStep.
class EngineSound : public engine::Component {
  public:
    float idleVolume = 0.15f;
    float fullVolume = 0.6f;
    /// Half the finest volume step the sound card's mixer plays (1/128): a finer change is
    /// not heard, so the mixer need not hear of it.
    float volumeStep = 1.0f / 256.0f;

  protected:
    void start() override;
    void update() override;

  private:
    float m_level = 0.0f;  ///< the eased level, of which the source has the last step
};

}  // namespace kits
