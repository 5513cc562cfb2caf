#include "engine/ui/canvas.h"

#include "engine/ui/ui_system.h"

namespace engine {

// The interface system lays out only registered canvases, so it never walks the 3D world.
void Canvas::awake() {
    if (auto* ui = world().system<UiSystem>()) ui->addCanvas(*this);
}

void Canvas::onDestroy() {
    if (auto* ui = world().system<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace engine
