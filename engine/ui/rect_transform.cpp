/*
 * Presets that overwrite anchors, pivot, position and size together, leaving the screen rectangle
 * to the next layout.
 */
#include "engine/ui/rect_transform.h"

namespace engine {

void RectTransform::place(glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = pivot = {0.5f, 0.5f};
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::stretch(float margin) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0.0f, 0.0f};
    // Negative because it adds to the anchors' span: margin 10 gives -20, which the centred pivot
    // splits into 10 per side.
    sizeDelta = {-2.0f * margin, -2.0f * margin};
}

void RectTransform::cover() {
    stretch();
    coverScreen = true;
}

}  // namespace engine
