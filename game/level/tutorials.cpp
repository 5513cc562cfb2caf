/*
 * Steps through the help's pages by a counter that names the next page, then hands over to the
 * level controller. The confirm button and the level's opening call share one step, and running
 * out of pages or skipping leads to the same ending, which saves the flags.
 */
#include "game/level/tutorials.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/level/game_manager.h"
#include "game/state/save_keys.h"
#include "game/state/saved_state.h"

namespace game {

void Tutorials::awake() {
    if (!gm) gm = world().findObjectOfType<GameManager>(true);
}

void Tutorials::tutorialOk() {
    if (gm) gm->Play_ButtonClickSound();
    nextPage();
}

void Tutorials::nextPage() {
    const int pages = tutorialPanel ? static_cast<int>(tutorialPanel->childCount()) : 0;
    // With three pages, calls one to three show children 0, 1 and 2 and the fourth ends the help;
    // a missing panel counts as no pages and ends it at once.
    if (progress > pages - 1) {
        endTutorial();
        return;
    }
    tutorialPanel->setActive(true);
    tutorialPanel->child(static_cast<size_t>(progress))->setActive(true);
    if (progress > 0) tutorialPanel->child(static_cast<size_t>(progress - 1))->setActive(false);
    ++progress;
}

void Tutorials::skipTutorial() {
    if (gm) gm->Play_ButtonClickSound();
    endTutorial();
}

void Tutorials::endTutorial() {
    if (tutorialPanel) tutorialPanel->setActive(false);
    SavedState saved = SavedState::of(world());
    const int storyMode = saved.getInt(keys::kStoryMode);  // read before the run starts
    if (gm) gm->PlayerOn();
    if (keys::isStoryMode(storyMode)) saved.setInt(keys::kTutorialInStory, 1);
    saved.setInt(keys::kOnBoardLevel, 1);
    world().time().setTimeScale(1.0f);
}

}  // namespace game
