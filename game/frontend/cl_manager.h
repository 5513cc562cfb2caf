#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"

namespace game {

/// The level selection of level mode: ten level buttons, open up to saved "SavedQuest" and
/// locked beyond it. Choosing an open level saves it under `levelKey` and goes on to the
/// loading scene; a rewarded video opens the next level without playing this one.
class CLManager : public engine::Component {
  public:
    /// The chosen level read at load from `levelKey`; its button is pointed out.
    int level = 0;
    /// The saved key that receives the chosen level; the level scene reads "Level".
    std::string levelKey = "Quest";
    /// The icon of each open level, by level index.
    std::vector<engine::Ref<engine::Image>> levelIcons;
    /// Parent of the level buttons, levels 0 … 9 in order. A button's image shows its icon or
    /// the lock; its Animator, configured disabled, and a child named "Pointer" point it out;
    /// a child named "Lock" shows while the level is locked (each where the button has one).
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::Image> lockImage;
    engine::AudioClipRef sound_touch;
    engine::Ref<engine::GameObject> AudioSrc;
    engine::Ref<engine::GameObject> OnBoard;
    engine::Ref<engine::GameObject> skiplvl;  ///< the skip-level video control

    void setLevel(int selectedLevel);
    void watchVideo();
    void Back();
    void OnBoardOk();

    /// Whether level `index` can be entered now: index ≤ saved "SavedQuest".
    bool isOpen(int index) const;

  protected:
    void awake() override;
    void start() override;
    void update() override;

  private:
    void playClick();
};

}  // namespace game
