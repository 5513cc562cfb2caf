#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/world.h"

namespace engine {

enum class RuntimePlatform { Linux, Android };
enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait, AutoRotation };
enum class InternetReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

/// Opens a URL in the user's browser, store or mail program: the platform's job.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& url) = 0;
};

/// The application as the game sees it: quitting, opening links, the screen's orientation,
/// which platform it runs on, and whether the internet can be reached.
class Application : public WorldSystem {
  public:
    /// `opener` receives every accepted URL; headless runs pass none and only record them.
    explicit Application(RuntimePlatform platform, std::unique_ptr<UrlOpener> opener = nullptr);

    void quit();
    bool quitRequested() const { return m_quit; }

    /// Asks the platform to open `url`. Only the links the game makes are accepted: a store page
    /// ("market://details?id=" and a package name) and a percent-encoded mail link ("mailto:"
    /// with URI characters only, no fragment); anything else is logged and dropped. The URL
    /// goes to the platform directly, never through a shell.
    bool openUrl(std::string_view url);
    /// URLs accepted since the last call.
    std::vector<std::string> takeOpenedUrls();

    /// Frames a second the window aims at (the headless driver's frames are fixed at 60). A
    /// screen that shows little motion asks for fewer, to spare the battery; a scene that asks
    /// sets it back when it goes.
    static constexpr int kDefaultFrameRate = 60;
    int targetFrameRate() const { return m_targetFrameRate; }
    void setTargetFrameRate(int framesPerSecond) {
        m_targetFrameRate = framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate;
    }
    /// How many pixels the 3D view of a calm screen may move on screen before the window draws
    /// it afresh: a backdrop turning slowly behind the interface need not be drawn every frame,
    /// and the interface is drawn over the picture kept from its last drawing meanwhile. 0, the
    /// default, draws every change (a running level). A scene that asks sets it back when it
    /// goes.
    float sceneRedrawStep() const { return m_sceneRedrawStep; }
    void setSceneRedrawStep(float pixels) { m_sceneRedrawStep = pixels > 0.0f ? pixels : 0.0f; }

    RuntimePlatform platform() const { return m_platform; }
    ScreenOrientation orientation() const { return m_orientation; }
    void setOrientation(ScreenOrientation orientation) { m_orientation = orientation; }
    InternetReachability internetReachability() const { return m_reachability; }
    void setInternetReachability(InternetReachability reachability) {
        m_reachability = reachability;
    }

  private:
    RuntimePlatform m_platform;
    std::unique_ptr<UrlOpener> m_opener;
    ScreenOrientation m_orientation = ScreenOrientation::LandscapeLeft;
    InternetReachability m_reachability = InternetReachability::ReachableViaLocalArea;
    std::vector<std::string> m_opened;
    bool m_quit = false;
    int m_targetFrameRate = kDefaultFrameRate;
    float m_sceneRedrawStep = 0.0f;
};

/// Whether `url` is a link the game may hand to the platform (see Application::openUrl).
bool isOpenableUrl(std::string_view url);

}  // namespace engine
