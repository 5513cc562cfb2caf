#pragma once

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/engine.h"
#include "platform/sdl/scene_redraw.h"

struct SDL_Window;
typedef void* SDL_GLContext;
typedef struct _SDL_GameController SDL_GameController;
struct _SDL_Sensor;
typedef struct _SDL_Sensor SDL_Sensor;
union SDL_Event;

namespace platform {

class KeptFrame;
class QualityTuner;
class SceneRenderer;
class UiRenderer;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Where F12 screenshots go.
    std::filesystem::path dataDir = ".";
    /// Fixed frame time instead of the real clock (screenshots, tests, benchmarks).
    bool fixedTimeStep = false;
    /// Where the chosen quality of the 3D view is remembered; none: chosen afresh each run.
    std::optional<std::filesystem::path> qualityFile;
    /// "high", "medium", "low" or "auto" instead of what the quality file says.
    std::optional<std::string> quality;
};

/// The windowed game: an SDL window with an OpenGL 3.3 core (or GLES 3.0) context, the engine's
/// world drawn into it, mouse, touch, keyboard and gamepad input written into engine::Input
/// (what drives a car is the game's business), and a clean exit on close.
class WindowApp {
  public:
    WindowApp(engine::Engine& engine, WindowOptions options);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    /// False when no window or context could be made; error() says why.
    bool isOpen() const { return m_open; }
    const std::string& error() const { return m_error; }

    /// One frame: events and input, the engine's frame (drawing inside it), the buffer swap.
    void step();
    /// Runs frames until the window closes or the game quits; returns the exit status. In a
    /// browser the page's animation frames run them, and the call never returns.
    int run();
    /// Calls `step` (which runs frames of its own) until it gives an exit status, and returns
    /// that; in a browser, once an animation frame, never returning.
    int runSteps(const std::function<std::optional<int>()>& step);
    /// The same frames and pacing (sleeping on a still screen) for `seconds` of real time.
    void runFor(double seconds);
    bool closing() const { return m_closing; }

    /// Saves what the next frame draws as a PNG (read before the buffers swap).
    void requestScreenshot(const std::filesystem::path& file) { m_screenshotAfterDraw = file; }
    /// Whether the last screenshot asked for was written.
    bool screenshotWritten() const { return m_screenshotWritten; }
    /// The window's size in points, and in pixels, as it really is on screen (measured each
    /// frame and after a fullscreen request), not as last asked for.
    glm::ivec2 windowSize() const { return m_windowSize; }
    glm::ivec2 drawableSize() const { return m_drawableSize; }
    /// Milliseconds the last drawing took, GPU finish included (0 when the frame kept the
    /// picture before it on screen).
    double lastDrawMilliseconds() const { return m_drawMs; }
    /// Whether the last frame drew; a frame that would draw what is on screen already does not.
    bool lastFrameDrew() const { return m_drew; }
    /// The quality level the 3D view draws at now.
    std::string qualityName() const;
    /// Instances in the world to draw, and the static ones of them the cameras drew after
    /// culling, in the last frame drawn.
    std::pair<size_t, size_t> lastInstances() const;
    /// Texels across and down of the picture of the city a top-down camera (the minimap) shows;
    /// zero before one has been drawn.
    glm::ivec2 mapPictureSize() const;
    /// Called at the end of every step (lastFrameDrew() tells whether it drew): a page that
    /// reports its frames (the browser's) watches here.
    void setStepObserver(std::function<void()> observer) { m_stepObserver = std::move(observer); }
    /// A motion sensor SDL does not know (a browser's): the acceleration along the device's
    /// long side in m/s², as SDL's accelerometer gives it, or none. Read before SDL's.
    void setTiltSource(std::function<std::optional<float>()> source) {
        m_tiltSource = std::move(source);
    }
    /// For benchmarks: time every drawing pass (finishing the GPU after each).
    void setTimingPasses(bool on);
    /// Milliseconds by pass of the last frame drawn, the interface last (timing passes only).
    std::vector<std::pair<std::string, double>> passTimes() const;

  private:
    void handle(const SDL_Event& event);
    void pointer(bool down, glm::vec2 at);
    void readGamepad();
    /// The sideways tilt from the device's accelerometer, else a gamepad's.
    void readTilt();
    void draw();
    /// A calm screen's frame, into the kept pictures: the 3D view only when `scene` says so,
    /// then the interface where it changed, then the whole frame to the window. False when
    /// nothing on screen changes.
    bool drawKept(SceneRedraw scene, std::uint64_t sceneDigest, bool fresh, const ScenePose& pose);
    void toggleFullscreen();
    void measure();
    /// Waits until what was drawn has been drawn, so that the quality tuner measures the
    /// drawing itself (window_loop.cpp; browser_loop.cpp, where WebGL's finish is a flush).
    static void finishDrawing();
    bool saveScreenshot(const std::filesystem::path& file);

    engine::Engine& m_engine;
    WindowOptions m_options;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    std::unique_ptr<SceneRenderer> m_scene;
    std::unique_ptr<UiRenderer> m_ui;
    std::unique_ptr<QualityTuner> m_quality;
    std::unique_ptr<KeptFrame> m_kept;
    SDL_GameController* m_gamepad = nullptr;
    SDL_Sensor* m_accelerometer = nullptr;
    bool m_gamepadTilt = false;  // the gamepad reports its own accelerometer
    std::optional<std::filesystem::path> m_screenshotAfterDraw;
    bool m_open = false;
    bool m_screenshotWritten = false;
    bool m_closing = false;
    bool m_minimised = false;
    bool m_fullscreen = false;
    glm::ivec2 m_windowSize{0};
    glm::ivec2 m_drawableSize{0};
    std::string m_error;
    std::uint64_t m_lastTicks = 0;
    double m_drawMs = 0.0;
    std::uint64_t m_shownDigest = 0;  // of the picture on screen
    std::uint64_t m_sceneDigest = 0;  // of the 3D view's last drawing
    bool m_sceneKept = false;         // m_kept holds the 3D view's last drawing
    bool m_interfaceKept = false;     // m_kept holds the interface's last drawing
    bool m_frameKept = false;         // m_kept holds the frame on screen
    ScenePose m_keptPose;             // of the kept 3D drawing, on a screen that lets it lag
    std::uint64_t m_sceneDrawnTicks = 0;
    bool m_redraw = true;  // the window lost its picture (shown, resized, exposed)
    bool m_drew = false;
    int m_stillFrames = 0;  // frames in a row that drew nothing new
    bool m_timingPasses = false;
    std::function<void()> m_stepObserver;
    std::function<std::optional<float>()> m_tiltSource;
    double m_interfaceMs = 0.0;
};

}  // namespace platform
