#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace game {

class GameManager;

/// On every player car: shows the add-fuel button while the car stands in a refuelling spot,
/// and counts each traffic car's first hit against the car's condition.
class ShowGasBtn : public engine::Component {
  public:
    /// The level controller; looked up when the scene loads if the scene left it empty.
    engine::Ref<GameManager> gm;

  protected:
    void start() override;
    void onTriggerEnter(engine::GameObject& other) override;
    void onTriggerExit(engine::GameObject& other) override;
    void onCollisionEnter(engine::GameObject& other) override;
};

}  // namespace game
