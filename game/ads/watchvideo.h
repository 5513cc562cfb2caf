#pragma once

#include "engine/scene/component.h"

namespace game {

/// A skip-level button's video: asks for a rewarded video that skips the level when watched.
class watchvideo : public engine::Component {
  public:
    void watchVideo();
};

}  // namespace game
