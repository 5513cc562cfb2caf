#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"

namespace game {

/// The level scene's music player.
class AudioManager : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> BGM;

    /// Plays `music` from its beginning in place of what was playing.
    void changeBGM(const engine::AudioClipRef& music);
};

}  // namespace game
