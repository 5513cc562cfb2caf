// Frame cost of the engine alone: a scene of many static objects, some components that update
// every frame, a timed sequence each, and an interface of a few dozen widgets. Game scenes add
// physics and rendering on top of this.
#include <cstdio>

#include "bench/stats.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

constexpr int kStaticObjects = 4000;
constexpr int kUpdaters = 300;
constexpr int kWidgets = 60;
constexpr int kFrames = 1200;

// Each Spinner makes work in two ways: update turns it every frame, and the sequence begun in
// start wakes it about four times a second.
struct Spinner : engine::Component {
    float angle = 0.0f;
    void update() override {
        // 90 degrees a second, so 1.5 degrees in a frame of 1/60 s.
        angle += 90.0f * world().time().deltaTime();
        transform().setLocalEulerAngles({0.0f, angle, 0.0f});
    }
    // The endless loop does not block, as each co_await hands control back until a quarter second
    // has passed, about 15 frames.
    engine::TimedSequence blink() {
        for (;;) {
            co_await engine::seconds(0.25f);
            gameObject().setTag(gameObject().tag() == "On" ? "Off" : "On");
        }
    }
    void start() override { startSequence(blink()); }
};

void build(engine::Scene& scene) {
    auto& city = scene.createObject("City");
    for (int i = 0; i < kStaticObjects; ++i) {
        auto& block = city.createChild("Block");
        // Rows of 64 blocks, 10 apart: block 130 is column 2 of row 2, at (20, 0, 20).
        block.transform().setLocalPosition(
            {static_cast<float>(i % 64) * 10.0f, 0.0f, static_cast<float>(i / 64) * 10.0f});
    }
    for (int i = 0; i < kUpdaters; ++i) scene.createObject("Spinner").addComponent<Spinner>();
    auto& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    for (int i = 0; i < kWidgets; ++i) {
        auto& widget = canvas.createChild("Widget");
        // Ten columns by six rows. Widget 37 is column 7 of row 3, so at (200, 0); a size of 90 by
        // 70 leaves gaps of 10.
        widget.addComponent<engine::RectTransform>().place(
            {static_cast<float>(i % 10) * 100.0f - 500.0f,
             static_cast<float>(i / 10) * 80.0f - 240.0f},
            {90, 70});
        widget.addComponent<engine::Image>();
        widget.addComponent<engine::Button>();
        widget.createChild("Label").addComponent<engine::Text>().text = "<color=#FFFFFF>12</color>";
    }
}

}  // namespace

int main() {
    engine::log().setEcho(false);
    engine::Engine engine;
    engine.world().registerScene("Bench", build);

    auto start = bench::Clock::now();
    engine.world().loadScene("Bench");
    engine.frame(1.0 / 60.0);
    // Counts 4000 + 300 + 120 = 4420: each widget brings a Label child, while the City and Canvas
    // parents are left out.
    std::printf("scene build and wake (%d objects):   %.1f ms\n",
                kStaticObjects + kUpdaters + 2 * kWidgets,
                bench::microsecondsSince(start) / 1000.0);

    std::vector<double> frames;
    const auto all = bench::Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        start = bench::Clock::now();
        engine.frame(1.0 / 60.0);
        // The time is taken before push_back runs, so growth of the vector shows in the total but
        // not in a frame's sample.
        frames.push_back(bench::microsecondsSince(start));
    }
    const double wallSeconds = bench::microsecondsSince(all) / 1e6;
    bench::printDistribution("headless frame", frames);
    std::printf("simulated seconds per wall second:  %.0f\n", (kFrames / 60.0) / wallSeconds);
    return 0;
}
