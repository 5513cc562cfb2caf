/*
 * Stops the source before swapping its clip and starting it again; without a source nothing
 * happens.
 */
#include "game/level/audio_manager.h"

namespace game {

void AudioManager::changeBGM(const engine::AudioClipRef& music) {
    if (!BGM) return;
    BGM->stop();
    BGM->clip = music;
    BGM->play();
}

}  // namespace game
