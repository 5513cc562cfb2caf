#pragma once

#include "engine/scene/component.h"

namespace engine {

/// The root of a piece of interface. Canvases with a higher sort order draw on top and take
/// presses first; a disabled canvas draws nothing and takes no presses.
class Canvas : public Component {
  public:
    int sortOrder = 0;

  protected:
    void awake() override;
    void onDestroy() override;
};

/// Fades and locks a subtree of the interface.
class CanvasGroup : public Component {
  public:
    /// Multiplies the alpha of everything below.
    float alpha = 1.0f;
    /// When false, no button below reacts to presses.
    bool interactable = true;
    /// When false, nothing below is a target for presses (they pass through).
    bool blocksRaycasts = true;
};

}  // namespace engine
