#include "scenes/main_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "game/level/audio_manager.h"
#include "game/level/game_manager.h"
#include "game/level/score_update.h"
#include "game/level/tutorials.h"
#include "game/state/cl_progress.h"
#include "scenes/ad_managers.h"
#include "scenes/level_scene_parts.h"

namespace scenes {

void buildMainScene(engine::Scene& scene) {
    buildAdManagers(scene);

    auto& controller = scene.createObject("GameManager");
    auto& music = controller.addComponent<engine::AudioSource>();
    music.loop = true;
    music.setVolume(0.35f);
    auto& gm = controller.addComponent<game::GameManager>();
    controller.addComponent<game::CLProgress>();
    // The counter is laid out at scale 1: it climbs at the same proportion larger.
    auto& score = controller.addComponent<game::ScoreUpdate>();
    score.restScale = 1.0f;
    score.climbScale = 10.0f / 7.41354f;
    auto& tutorials = controller.addComponent<game::Tutorials>();
    gm.audioSource = &music;
    gm.tutorial = &tutorials;
    gm.sound_touch = engine::makeClip("touch", 0.15f);
    gm.levelBgTrack = engine::makeClip("level_music", 24.0f);
    gm.storyBgTrack = engine::makeClip("story_bg", 24.0f);
    gm.sound1 = engine::makeClip("sting_call", 2.0f);
    gm.sound2 = engine::makeClip("sting_breakdown", 2.0f);
    gm.sound3 = engine::makeClip("sting_tow", 2.0f);
    gm.sound4 = engine::makeClip("sting_depot", 3.0f);
    gm.Success = engine::makeClip("win_jingle", 2.0f);
    gm.Failsound = engine::makeClip("failure", 1.5f);
    gm.checksound = engine::makeClip("check", 0.3f);
    for (size_t i = 0; i < game::kLevelTable.size(); ++i)
        gm.Leveltext[i] = game::kLevelTable[i].text;
    for (size_t s = 0; s < game::kStoryTable.size(); ++s)
        gm.StoryLeveltext[s] = game::kStoryTable[s].text;

    // The controller's own source is the music source, so that switching it off silences the music.
    scene.createObject("AudioManager").addComponent<game::AudioManager>().BGM = &music;
    // The pause and info buttons stop all game sound at their press; their click must still
    // be heard then, once.
    auto& clicks = scene.createObject("AudioSrc");
    clicks.addComponent<engine::AudioSource>().oneShotsIgnorePause = true;
    gm.AudioSrc = &clicks;

    // In steps, so that the "Loading" screen's bar follows the real build: the city and its
    // cars are most of it. The objects are the scene's, so the references stay good.
    scene.addBuildStep([&gm](engine::Scene& s) { level_scene::buildWorld(s, gm); });
    scene.addBuildStep([&gm](engine::Scene& s) { level_scene::buildHud(s, gm); });
    scene.addBuildStep([&gm](engine::Scene& s) { level_scene::buildPopups(s, gm); });
    scene.addBuildStep([&gm, &tutorials](engine::Scene& s) {
        level_scene::buildStoryOverlay(s, gm);
        level_scene::buildTutorial(s, gm, tutorials);
    });
}

}  // namespace scenes
