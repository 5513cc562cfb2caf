/*
 * Runs the game in an SDL window: turns events and sensor readings into engine input, advances the
 * engine and shows the result. Each step handles the queued events, measures the window, reads
 * gamepad and tilt, then runs an engine frame, which calls back into draw through the renderer the
 * constructor set. draw compares a digest of what it would draw with the one on screen, then skips
 * the frame, draws straight to the window, or lets drawKept update only the changed parts of kept
 * pictures. Buffers are swapped only after a frame that drew. The digests and the kept flags say
 * which pictures still hold, so drawing code must keep them in step.
 */
#include "platform/sdl/window_app.h"

#include <chrono>
#include <ctime>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/device_clock.h"
#include "engine/core/log.h"
#include "platform/sdl/kept_frame.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/quality_tuner.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/surface_size.h"
#include "platform/sdl/ui_renderer.h"

namespace platform {
namespace {

// Used for each frame under fixedTimeStep, however long the frame really took.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Rectangles as x, y, width, height: where two overlap, and the least that holds both.
glm::ivec4 intersection(glm::ivec4 a, glm::ivec4 b) {
    // {0, 0, 10, 10} and {6, 4, 10, 10} meet from (6, 4) to (10, 10), which gives {6, 4, 4, 6}.
    const glm::ivec2 low = glm::max(glm::ivec2{a}, glm::ivec2{b});
    const glm::ivec2 high =
        glm::min(glm::ivec2{a.x + a.z, a.y + a.w}, glm::ivec2{b.x + b.z, b.y + b.w});
    // Rectangles that lie apart would give a negative size; clamped to 0, the result is empty
    // instead.
    return {low, glm::max(high - low, glm::ivec2{0})};
}

// {0, 0, 2, 2} and {6, 4, 2, 2} give {0, 0, 8, 6}. No clamp is needed: with sizes of 0 or more,
// high cannot fall below low. An empty rectangle still stretches the result to its corner.
glm::ivec4 bounds(glm::ivec4 a, glm::ivec4 b) {
    const glm::ivec2 low = glm::min(glm::ivec2{a}, glm::ivec2{b});
    const glm::ivec2 high =
        glm::max(glm::ivec2{a.x + a.z, a.y + a.w}, glm::ivec2{b.x + b.z, b.y + b.w});
    return {low, high - low};
}

bool createContext(SDL_Window* window, SDL_GLContext& context, bool gles) {
    // SDL reads these attributes when it creates the context, so they come first. All three are
    // set on each call, so a second try inherits nothing from a failed first one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    context = SDL_GL_CreateContext(window);
    return context != nullptr;
}

}  // namespace

// Each failure sets m_error and returns with m_open still false; the destructor copes with
// whatever was made by then. The order matters: window, context, version check, and only then the
// renderers.
WindowApp::WindowApp(engine::Engine& engine, WindowOptions options)
    : m_engine(engine), m_options(std::move(options)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        m_error = std::string("cannot start SDL video: ") + SDL_GetError();
        return;
    }
    // A phone's accelerometer steers when the player picks tilting; a desktop has none, and the
    // game runs the same without it.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        // Stops at the first accelerometer that opens; one that fails to open leaves the pointer
        // null and the search goes on.
        for (int i = 0; i < SDL_NumSensors() && !m_accelerometer; ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) m_accelerometer = SDL_SensorOpen(i);
        }
    }
    // Depth and double buffering belong to the window's pixel format, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow("Curbside", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                m_options.width, m_options.height, flags);
    if (!m_window) {
        m_error = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    m_fullscreen = m_options.fullscreen;
    // Desktop GL 3.3 core first; GLES 3.0 (what a phone has) when that is all there is.
    if (!createContext(m_window, m_context, false) && !createContext(m_window, m_context, true)) {
        m_error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
        return;
    }
    // epoxy gives the version as 10 * major + minor: 3.3 is 33, which the message splits back into
    // 3 and 3.
    const int version = epoxy_gl_version();
    const bool desktop = epoxy_is_desktop_gl();
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        m_error = "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                  " is too old: the game needs GL 3.3 or GLES 3.0";
        return;
    }
    // With a fixed step the swap does not wait for the display, so frames run as fast as they can
    // be drawn; otherwise it is synchronised with the refresh.
    SDL_GL_SetSwapInterval(m_options.fixedTimeStep ? 0 : 1);
    measure();
    engine::log().info(
        "window", std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    // The renderers need a current GL context, which SDL_GL_CreateContext has just made.
    m_scene = std::make_unique<SceneRenderer>();
    m_ui = std::make_unique<UiRenderer>();
    m_kept = std::make_unique<KeptFrame>();
    m_quality = std::make_unique<QualityTuner>(m_options.qualityFile, m_options.quality);
    m_scene->setQuality(m_quality->quality());
    engine::log().info("window", "quality " + qualityName());
    if (!m_scene->ok() || !m_ui->ok() || !m_kept->ok()) {
        m_error = "renderer: " + (!m_scene->ok() ? m_scene->error()
                                  : !m_ui->ok()  ? m_ui->error()
                                                 : m_kept->error());
        return;
    }
    // The engine now holds a callback to this object, which the destructor must take back.
    m_engine.setRenderer([this] { draw(); });
    // The clock starts after the renderers are built, so the first step does not count their setup
    // as game time.
    m_lastTicks = SDL_GetPerformanceCounter();
    m_open = true;
}

// Tears down in reverse dependency: the engine's callback first, as the engine outlives this
// object; then the owners of GL objects while the context still exists; then devices, context and
// window. Handles are tested because the constructor may have stopped halfway.
WindowApp::~WindowApp() {
    m_engine.setRenderer({});
    m_scene.reset();
    m_ui.reset();
    m_kept.reset();
    if (m_gamepad) SDL_GameControllerClose(m_gamepad);
    if (m_accelerometer) SDL_SensorClose(m_accelerometer);
    if (SDL_WasInit(SDL_INIT_SENSOR)) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

// Keeps two sizes in step: points, in which input positions and the interface are given, and
// pixels, in which the picture is drawn.
void WindowApp::measure() {
    int w = 0, h = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    SDL_GL_GetDrawableSize(m_window, &pixelsW, &pixelsH);
    m_windowSize = {w, h};
    m_drawableSize = {pixelsW, pixelsH};
    // SDL's sizes are those last asked for; the surface's is the one drawn and shown. Where
    // they differ, SDL's ratio of points to pixels still holds.
    const auto surface = currentSurfaceSize(m_window);
    // Without a surface size, or with one that agrees, SDL's two sizes stand as they are.
    if (!surface || *surface == m_drawableSize) return;
    m_drawableSize = *surface;
    if (pixelsW > 0 && pixelsH > 0) {
        // If SDL says 800x600 points and 1600x1200 pixels but the surface is 1920x1080, the window
        // becomes 1920 * 800 / 1600 = 960 by 1080 * 600 / 1200 = 540 points.
        m_windowSize = {surface->x * w / pixelsW, surface->y * h / pixelsH};
    } else {
        // With no pixel size from SDL there is no ratio, and dividing would be by zero: a point is
        // taken to be a pixel.
        m_windowSize = *surface;
    }
}

void WindowApp::toggleFullscreen() {
    m_fullscreen = !m_fullscreen;
    SDL_SetWindowFullscreen(m_window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // What the request returns and what SDL reports after it need not be what the desktop did.
    measure();
}

// A mouse press is written both as the pointer and as a touch with an id of its own, so whatever
// reads touches answers to the mouse as to a finger. The input is updated before the interface
// hears of the press.
void WindowApp::pointer(bool down, glm::vec2 at) {
    engine::Input& input = m_engine.input();
    input.setPointer(down, at);
    if (down) {
        input.setTouch(engine::Input::kMouseTouch, at);
    } else {
        input.releaseTouch(engine::Input::kMouseTouch);
    }
    engine::UiSystem& ui = m_engine.ui();
    if (down) {
        ui.pointerDown(at);
    } else {
        ui.pointerUp(at);
    }
}

void WindowApp::handle(const SDL_Event& event) {
    engine::Input& input = m_engine.input();
    switch (event.type) {
        case SDL_QUIT:
            m_closing = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) m_minimised = true;
            // A window put away may never hear its fingers or the mouse come up: let go of
            // them, so that no pedal stays held when the player comes back.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                input.releaseAllTouches();
            }
            if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN) {
                m_minimised = false;
            }
            // Makes the next draw go ahead even if its digest equals the one shown, since a
            // resized or exposed window may have lost its picture. A moved window keeps it.
            if (event.window.event != SDL_WINDOWEVENT_MOVED) m_redraw = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes mouse events out of touches. They are skipped here and in the motion
            // case, because the finger events below already handle them and a tap would press
            // twice.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                pointer(event.type == SDL_MOUSEBUTTONDOWN,
                        {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                const glm::vec2 at{static_cast<float>(event.motion.x),
                                   static_cast<float>(event.motion.y)};
                // Motion changes only the position and keeps the held state. The mouse's touch
                // follows only if a press began it, so hovering never starts one.
                input.setPointer(input.pointerHeld(), at);
                if (input.touches().contains(engine::Input::kMouseTouch))
                    input.setTouch(engine::Input::kMouseTouch, at);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // SDL gives finger positions as fractions of the window: (0.5, 0.25) in 1280x720
            // points is (640, 180).
            const glm::vec2 at =
                glm::vec2{event.tfinger.x, event.tfinger.y} * glm::vec2{windowSize()};
            // Every finger is a touch of its own (a thumb on a pedal, the other on the wheel);
            // the interface's presses follow the latest one.
            const auto finger = static_cast<long long>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERUP) {
                input.releaseTouch(finger);
            } else {
                input.setTouch(finger, at);
            }
            // A moving finger only drags the pointer; the interface hears of a press or a release
            // just on down and up.
            if (event.type == SDL_FINGERMOTION) {
                input.setPointer(true, at);
            } else {
                engine::UiSystem& ui = m_engine.ui();
                input.setPointer(event.type == SDL_FINGERDOWN, at);
                if (event.type == SDL_FINGERDOWN) {
                    ui.pointerDown(at);
                } else {
                    ui.pointerUp(at);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            // Scancodes name the key's place, not its letter, so W, A, S and D keep their shape on
            // other keyboard layouts.
            switch (event.key.keysym.scancode) {
                case SDL_SCANCODE_UP:
                case SDL_SCANCODE_W:
                    input.setHeld(engine::Key::Up, down);
                    break;
                case SDL_SCANCODE_DOWN:
                case SDL_SCANCODE_S:
                    input.setHeld(engine::Key::Down, down);
                    break;
                case SDL_SCANCODE_LEFT:
                case SDL_SCANCODE_A:
                    input.setHeld(engine::Key::Left, down);
                    break;
                case SDL_SCANCODE_RIGHT:
                case SDL_SCANCODE_D:
                    input.setHeld(engine::Key::Right, down);
                    break;
                case SDL_SCANCODE_SPACE:
                    input.setHeld(engine::Key::Space, down);
                    break;
                case SDL_SCANCODE_ESCAPE:
                case SDL_SCANCODE_AC_BACK:
                    input.setHeld(engine::Key::Escape, down);
                    break;
                case SDL_SCANCODE_C:
                    input.setHeld(engine::Key::Camera, down);
                    break;
                case SDL_SCANCODE_RETURN:
                case SDL_SCANCODE_KP_ENTER:
                    input.setHeld(engine::Key::Confirm, down);
                    break;
                case SDL_SCANCODE_TAB: {
                    // Shift+Tab goes back; a key repeat moves the focus again, as desktops do.
                    const bool back = (event.key.keysym.mod & KMOD_SHIFT) != 0;
                    if (down) {
                        // A tap has no release to wait for, so key up needs no handling here.
                        input.tap(back ? engine::Key::Previous : engine::Key::Next);
                    }
                    break;
                }
                case SDL_SCANCODE_R:
                    input.setHeld(engine::Key::Reset, down);
                    break;
                case SDL_SCANCODE_F11:
                    // Repeats are ignored, or holding the key would flip the window back and
                    // forth.
                    if (down && !event.key.repeat) toggleFullscreen();
                    break;
                case SDL_SCANCODE_F12:
                    if (down && !event.key.repeat) {
                        // Only notes the file name. The next draw sees it, draws even an unchanged
                        // picture, and saves it.
                        m_screenshotAfterDraw =
                            m_options.dataDir /
                            ("screenshot-" + engine::fileNameTimestamp() + ".png");
                    }
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // One gamepad at a time: further ones are ignored while it is open.
            if (!m_gamepad) {
                m_gamepad = SDL_GameControllerOpen(event.cdevice.which);
                if (m_gamepad) {
                    engine::log().info(
                        "input", std::string("gamepad: ") + SDL_GameControllerName(m_gamepad));
                    // True only when the gamepad has the sensor and SDL managed to switch it on (0
                    // means success); readTilt asks the gamepad for data only then.
                    m_gamepadTilt = SDL_GameControllerHasSensor(m_gamepad, SDL_SENSOR_ACCEL) &&
                                    SDL_GameControllerSetSensorEnabled(m_gamepad, SDL_SENSOR_ACCEL,
                                                                       SDL_TRUE) == 0;
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A removal carries the joystick's instance id, whereas the event for an added device
            // carries a device index, so the open gamepad's id is looked up to tell whether it is
            // the one that went.
            if (m_gamepad && event.cdevice.which ==
                                 SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_gamepad))) {
                SDL_GameControllerClose(m_gamepad);
                m_gamepad = nullptr;
                m_gamepadTilt = false;
                // readGamepad does nothing without a gamepad, so the last readings would otherwise
                // stay and keep the throttle pressed.
                input.stick = glm::vec2{0.0f};
                input.throttleTrigger = input.brakeTrigger = 0.0f;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Buttons set the same engine keys as the keyboard, so the game need not know which
            // device was used.
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A)
                input.setHeld(engine::Key::Confirm, down);
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B)
                input.setHeld(engine::Key::Escape, down);
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_Y)
                input.setHeld(engine::Key::Camera, down);
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_X)
                input.setHeld(engine::Key::Space, down);
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                input.setHeld(engine::Key::Reset, down);
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_UP)
                input.setHeld(engine::Key::Up, down);
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_DOWN)
                input.setHeld(engine::Key::Down, down);
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT)
                input.setHeld(engine::Key::Left, down);
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
                input.setHeld(engine::Key::Right, down);
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)
                input.setHeld(engine::Key::Next, down);
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER)
                input.setHeld(engine::Key::Previous, down);
            break;
        }
        default:
            break;
    }
}

// Sticks and triggers are polled once per step, not followed by events.
void WindowApp::readGamepad() {
    if (!m_gamepad) return;
    engine::Input& input = m_engine.input();
    const auto axis = [&](SDL_GameControllerAxis a) {
        // Axes run from -32768 to 32767, so the lowest value lands just below -1 and is clamped. A
        // reading of 3000 gives 0.09 and counts as 0; 16384 gives 0.5. Values beyond the dead zone
        // are not rescaled, so the output starts at 0.12.
        const float v = static_cast<float>(SDL_GameControllerGetAxis(m_gamepad, a)) / 32767.0f;
        return std::abs(v) < 0.12f ? 0.0f : std::clamp(v, -1.0f, 1.0f);  // dead zone
    };
    input.stick = {axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY)};
    input.throttleTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    input.brakeTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
}

// Tries the sources in order: the one set from outside, the device's accelerometer, the gamepad's.
// The first that gives a reading wins.
void WindowApp::readTilt() {
    // Held in landscape, turning the device like a wheel moves gravity along its long side:
    // the accelerometer's y axis in SDL's device coordinates (a gamepad's x). Half of gravity
    // (a 30 degree tilt) is full lock.
    constexpr float kFullLock = 0.5f * 9.81f;
    float values[3] = {0.0f, 0.0f, 0.0f};
    std::optional<float> tilt;
    if (const auto along = m_tiltSource ? m_tiltSource() : std::nullopt) {
        tilt = *along / kFullLock;
    } else if (m_accelerometer && SDL_SensorGetData(m_accelerometer, values, 3) == 0) {
        tilt = values[1] / kFullLock;
    } else if (m_gamepad && m_gamepadTilt &&
               SDL_GameControllerGetSensorData(m_gamepad, SDL_SENSOR_ACCEL, values, 3) == 0) {
        tilt = -values[0] / kFullLock;
    }
    // Full lock is 4.905 m/s²: a reading of 2.45 gives about 0.5, and 7 gives 1.43, held to 1.
    if (tilt) tilt = std::clamp(*tilt, -1.0f, 1.0f);
    // Written every frame, empty too, so a sensor that stops answering does not leave its last
    // tilt steering.
    m_engine.input().tilt = tilt;
}

std::string WindowApp::qualityName() const {
    return std::string(m_quality->levelName()) + (m_quality->automatic() ? " (auto)" : "");
}

std::pair<size_t, size_t> WindowApp::lastInstances() const {
    return {m_scene->lastInstanceCount(), m_scene->lastStaticDrawn()};
}

glm::ivec2 WindowApp::mapPictureSize() const {
    return m_scene->pictureSize();
}

// The flag is kept here as well because draw times the interface itself, while the scene renderer
// times its own passes.
void WindowApp::setTimingPasses(bool on) {
    m_timingPasses = on;
    m_scene->setTimingPasses(on);
}

std::vector<std::pair<std::string, double>> WindowApp::passTimes() const {
    auto times = m_scene->passTimes();
    if (m_timingPasses) times.emplace_back("interface", m_interfaceMs);
    return times;
}

// Runs inside m_engine.frame. m_drew is cleared first, so each early return leaves it false and
// step does not swap.
void WindowApp::draw() {
    m_drew = false;
    m_drawMs = 0.0;
    if (m_minimised) return;
    const auto start = std::chrono::steady_clock::now();
    const glm::ivec2 pixels = drawableSize();
    const float time = static_cast<float>(m_engine.world().time().unscaledTime());
    const std::uint64_t sceneDigest = m_scene->prepare(m_engine.world(), pixels);
    // The factor makes the order count: digests 2 and 5 give 67, while 5 and 2 give 157. Both
    // prepare calls must run even for a frame that is then skipped, as the digest comes from them.
    const std::uint64_t digest =
        sceneDigest * 31u +
        m_ui->prepare(m_engine.world(), m_engine.ui(), pixels, m_engine.ui().heldButton(), time);
    // The picture on screen is the one this frame would draw: keep it, and the CPU it costs.
    const bool fresh = m_redraw || m_screenshotAfterDraw;
    if (digest == m_shownDigest && !fresh) return;

    // The 3D view is drawn only when it changed, and on a calm screen that lets it lag, once it
    // has moved far enough on screen; under an opaque interface, never.
    const float step = m_engine.application().sceneRedrawStep();
    ScenePose pose;
    float moved = 0.0f;
    // Only a screen that lets the view lag pays for a pose. Otherwise the pose stays as
    // default-constructed and the movement 0.
    if (step > 0.0f) {
        pose = m_scene->pose();
        moved = pixelsMoved(m_keptPose, pose);
    }
    const double sinceDrawn = static_cast<double>(SDL_GetPerformanceCounter() - m_sceneDrawnTicks) /
                              static_cast<double>(SDL_GetPerformanceFrequency());
    // Covered means the 3D view is not drawn, yet the frame still goes through the kept pictures.
    const bool covered = m_ui->coversScreen();
    const SceneRedraw scene =
        covered ? SceneRedraw{false, true}
                : decideSceneRedraw({sceneDigest != m_sceneDigest, m_sceneKept,
                                     m_screenshotAfterDraw.has_value(), step, moved, sinceDrawn});
    auto interfaceStart = start;
    if (scene.keep) {
        if (!drawKept(scene, sceneDigest, fresh, pose)) {
            m_shownDigest = 0;  // the 3D view lags behind the world: look again next frame
            return;
        }
    } else {
        // A moving world is drawn afresh every frame, straight to the window: nothing to keep.
        m_kept->release();
        // The kept pictures have just been released, so the next calm frame must draw everything
        // again.
        m_sceneKept = m_interfaceKept = m_frameKept = false;
        m_scene->draw(pixels);
        m_sceneDigest = sceneDigest;
        interfaceStart = std::chrono::steady_clock::now();
        m_ui->draw();
    }
    if (m_timingPasses) {
        // GL only queues commands; without waiting for them the time would miss the GPU's share.
        glFinish();
        m_interfaceMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  interfaceStart)
                            .count();
    }
    // Must come before step swaps the buffers, after which the back buffer's contents are
    // undefined.
    if (m_screenshotAfterDraw) {
        m_screenshotWritten = saveScreenshot(*m_screenshotAfterDraw);
        m_screenshotAfterDraw.reset();
    }
    // Comes before the time is read, so that m_drawMs covers the drawing and not just the issuing
    // of it.
    finishDrawing();
    m_drawMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Recorded only once the frame is complete; this is what the next frame's digest is compared
    // with.
    m_shownDigest = digest;
    m_redraw = false;
    m_drew = true;
    // The quality follows the frames of the world being played (a car driven, time running),
    // drawn whole, never a menu's, a loading screen's, a calm screen's or a paused level's.
    const engine::World& world = m_engine.world();
    DrawnFrame frame;
    frame.drawMs = m_drawMs;
    frame.played = !scene.keep && m_scene->lastStaticDrawn() > 0 &&
                   m_engine.input().keysClaimed() && world.time().timeScale() > 0.0f;
    frame.scene = world.sceneLoadCount();
    // A changed quality shows from the next frame on, as this one is already drawn.
    if (m_quality->addFrame(frame)) m_scene->setQuality(m_quality->quality());
}

// Works in three stages, each with its own flag: the 3D view, the interface, and the composed
// frame. Each of the first two yields the rectangle it changed, or nothing, and the last stage
// covers just those.
bool WindowApp::drawKept(SceneRedraw scene, std::uint64_t sceneDigest, bool fresh,
                         const ScenePose& pose) {
    const glm::ivec2 pixels = drawableSize();
    const glm::ivec4 whole{0, 0, pixels.x, pixels.y};
    // When ensure answers true, no earlier picture can be relied on, so every stage below starts
    // from the whole screen.
    if (m_kept->ensure(pixels)) m_sceneKept = m_interfaceKept = m_frameKept = false;
    const bool covered = m_ui->coversScreen();
    // Nothing kept yet (a new size, a running level before): the 3D view must be drawn now.
    const bool drawScene = scene.draw || (!covered && !m_sceneKept);
    std::optional<glm::ivec4> sceneChanged;
    if (drawScene) {
        // With the camera still, only round what moved (the garage's turning stand).
        sceneChanged = whole;
        // A partial redraw needs a valid picture to draw into and a pose to compare with. If one
        // is lacking, or changedRect gives nothing, the whole view is redrawn.
        if (m_sceneKept && !fresh && !m_keptPose.views.empty()) {
            if (const auto moved = changedRect(m_keptPose, pose)) {
                // Cut to the screen: on 800x600, {700, 100, 200, 50} becomes {700, 100, 100, 50}.
                sceneChanged = intersection(*moved, whole);
            }
        }
        m_scene->draw(pixels, m_kept->sceneFramebuffer(), sceneChanged);
        m_sceneDigest = sceneDigest;
        m_sceneKept = true;
        // Movement is measured from the last drawing, not from the last frame, so slow motion adds
        // up: at 0.4 pixels a frame in one direction it reads 0.4, 0.8, 1.2 until the view is
        // drawn again.
        m_keptPose = pose;
        m_sceneDrawnTicks = SDL_GetPerformanceCounter();
    }
    const std::optional<glm::ivec4> interfaceChanged =
        fresh || !m_interfaceKept ? whole : m_ui->changedSinceDrawn();
    // Happens when the world has changed but the view is allowed to lag and the interface is the
    // same. Nothing was drawn, so nothing may be swapped.
    if (!sceneChanged && !interfaceChanged) return false;
    if (interfaceChanged) {
        // m_ui->draw takes no framebuffer, so the kept interface has to be made ready before it is
        // called, with the same rectangle.
        m_kept->beginInterface(*interfaceChanged);
        m_ui->draw(interfaceChanged);
        m_interfaceKept = true;
    }
    // Composed only where something changed: the kept frame holds the rest.
    glm::ivec4 changed = whole;
    if (m_frameKept) {
        // At least one of the two is set, as the return above took the case of neither; that makes
        // reading interfaceChanged valid when sceneChanged is empty.
        changed = sceneChanged ? *sceneChanged : *interfaceChanged;
        if (sceneChanged && interfaceChanged) changed = bounds(*sceneChanged, *interfaceChanged);
    }
    // Under an opaque interface the kept 3D view may be old or never drawn, so the composing is
    // told that it is covered.
    m_kept->composeToWindow(changed, covered);
    m_frameKept = true;
    return true;
}

bool WindowApp::saveScreenshot(const std::filesystem::path& file) {
    const glm::ivec2 size = drawableSize();
    std::vector<std::uint8_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    // Rows are packed without padding, as the buffer's size and the stride below assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom; PNG's at the top: turned over in place, as a copy of the
    // window's pixels would only add to the game's memory.
    const size_t stride = static_cast<size_t>(size.x) * 4;
    // Swaps rows from the outside in: of 5 rows, 0 with 4 and 1 with 3, while row 2 stays.
    for (int y = 0; y < size.y / 2; ++y) {
        std::swap_ranges(
            pixels.begin() + static_cast<long>(static_cast<size_t>(y) * stride),
            pixels.begin() + static_cast<long>(static_cast<size_t>(y + 1) * stride),
            pixels.begin() + static_cast<long>(static_cast<size_t>(size.y - 1 - y) * stride));
    }
    // The window's alpha is whatever drawing left there; set to 255, it cannot make the PNG
    // see-through.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    const bool written = writePng(file, size.x, size.y, pixels);
    if (written) {
        engine::log().info("window", "screenshot saved to " + file.string());
    } else {
        engine::log().warning("window", "cannot write screenshot " + file.string());
    }
    return written;
}

// Input, window size and sensors are all brought up to date before the engine's frame, so that
// frame acts on them without a frame's delay.
void WindowApp::step() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    // Every frame: a window manager's answer to a request may come with no event of its own.
    measure();
    m_engine.ui().setScreenSize(windowSize());
    readGamepad();
    readTilt();

    double seconds = kFrameSeconds;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (!m_options.fixedTimeStep) {
        seconds = static_cast<double>(now - m_lastTicks) /
                  static_cast<double>(SDL_GetPerformanceFrequency());
        // A stall (a dragged window) is not a time jump: no longer than physics can catch up.
        seconds = std::clamp(seconds, 0.0, engine::kLongestFrameSeconds);
    }
    // Taken before the engine's frame runs, so the time that frame costs is counted in the next
    // step.
    m_lastTicks = now;
    m_engine.frame(seconds);
    // Counts frames in a row that drew nothing and starts again from 0 at the first that draws.
    m_stillFrames = m_drew ? 0 : m_stillFrames + 1;
    if (m_drew) {
        // Swapping without having drawn could show undefined contents, so a skipped frame leaves
        // the window alone.
        SDL_GL_SwapWindow(m_window);
    } else if (m_minimised) {
        SDL_Delay(50);  // nothing to draw: do not spin
    }
    if (m_engine.application().quitRequested()) m_closing = true;
    // Called last, so the observer sees this step's outcome, a request to quit included.
    if (m_stepObserver) m_stepObserver();
}

}  // namespace platform
