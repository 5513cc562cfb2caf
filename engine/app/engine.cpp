#include "engine/app/engine.h"

namespace engine {

Engine::Engine(EngineOptions options)
    : m_world(std::make_unique<World>(World::Options{options.seed, options.clockStart})) {
    m_ui = &m_world->addSystem<UiSystem>();
    m_audio = &m_world->addSystem<AudioSystem>(std::move(options.mixer));
    m_application =
        &m_world->addSystem<Application>(options.platform, std::move(options.urlOpener));
    m_input = &m_world->addSystem<Input>();
    m_physics = &m_world->addSystem<PhysicsWorld>();
    m_automation = &m_world->addSystem<Automation>();
    m_store = &m_world->adoptSystem(options.dataDir ? SaveStore::open(*options.dataDir)
                                                    : std::make_unique<SaveStore>());
}

Engine::~Engine() = default;

// The frame order, written down once. Everything the game does happens inside one of these
// steps, on this thread.
void Engine::frame(double unscaledSeconds) {
    m_world->deviceClock().advance(unscaledSeconds);
    m_realSeconds += unscaledSeconds;
    if (m_covered && m_covered()) {
        coveredFrame();
        return;
    }
    FrameClock& time = m_world->time();
    time.beginFrame(unscaledSeconds);

    // 1. Input: the platform or the automation driver set it before this call.
    m_input->beginFrame();
    navigateInterface();
    // 2. Work posted from other threads (ad network callbacks), once the networks have handed
    //    over everything due by now.
    for (const auto& hook : m_serviceHooks) hook(m_realSeconds);
    m_world->mainThread().drain();
    // 3. Fixed-step physics (scaled time), collecting trigger and collision events.
    m_physics->step(time.deltaTime());
    // 4. Those events, to the components on both sides.
    m_physics->dispatchEvents();
    // 5. Start for components that have not started, then update.
    m_world->runStarts();
    m_world->runUpdates();
    // 6. Timed sequences and delayed calls.
    m_world->scheduler().run();
    // 7. Late update.
    m_world->runLateUpdates();
    // 8. Interface: layout, then the fades of what it found on screen.
    m_ui->layout();
    m_ui->advanceFades(time.deltaTime(), time.unscaledDeltaTime());
    // 9. Render.
    if (m_render) m_render();
    m_audio->advance(time.unscaledDeltaTime());
    // 10. Destroy what was asked to go, then any pending scene load.
    m_world->endFrame();
}

void Engine::navigateInterface() {
    // While something in the game claims the keys they are its controls; a paused or stopped
    // run (time scale 0) moves nothing, so its popups navigate even with the claim standing.
    const bool claimed = m_input->keysClaimed() && m_world->time().timeScale() > 0.0f;
    using Move = UiSystem::FocusMove;
    constexpr std::pair<Key, Move> kMoves[] = {
        {Key::Up, Move::Up},       {Key::Down, Move::Down}, {Key::Left, Move::Left},
        {Key::Right, Move::Right}, {Key::Next, Move::Next}, {Key::Previous, Move::Previous}};
    if (claimed) {
        // A key still held under the claim when the run stops (a loss, the win) belongs to
        // its claimant: the interface takes it only once it has been let go.
        for (const auto& [key, move] : kMoves) {
            // Held on from an earlier frame: a tap lasts only its own frame.
            if (m_input->held(key) && !m_input->down(key))
                m_keptByClaim[static_cast<size_t>(key)] = true;
        }
        m_ui->hideFocus();  // no highlight on the heads-up display while the keys are claimed
        return;
    }
    for (const auto& [key, move] : kMoves) {
        bool& kept = m_keptByClaim[static_cast<size_t>(key)];
        if (kept) {
            kept = m_input->held(key);
            continue;
        }
        if (m_input->down(key)) m_ui->moveFocus(move);
    }
    if (m_input->down(Key::Confirm)) m_ui->pressFocused();
}

// A full-screen ad covers the game, as on a phone, where the game is paused behind it.
void Engine::coveredFrame() {
    for (const auto& hook : m_serviceHooks) hook(m_realSeconds);
    m_ui->layout();
    if (m_render) m_render();
}

}  // namespace engine
