#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace game {

class GameManager;

/// A zone that ends the run in failure (water, a works pit): the controls vanish at once and
/// the failure popup follows a second later.
class Failurecollider : public engine::Component {
  public:
    engine::Ref<GameManager> gm;

    /// The loss itself, a second after the car went in.
    void fail();

  protected:
    void start() override;
    void onTriggerEnter(engine::GameObject& other) override;
};

/// A checkpoint ring: 20 points the first time a bike passes it.
class Ringcollider : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    /// The ring's visible marker, hidden once the ring is passed.
    engine::Ref<engine::GameObject> starAct;

  protected:
    void start() override;
    void onTriggerEnter(engine::GameObject& other) override;
};

/// A score sphere: 50 points for a car that passes it while the run is short of its target.
class SphereDetect : public engine::Component {
  public:
    engine::Ref<GameManager> gm;

  protected:
    void start() override;
    void onTriggerEnter(engine::GameObject& other) override;
};

}  // namespace game
