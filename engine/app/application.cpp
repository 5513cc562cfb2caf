#include "engine/app/application.h"

#include <array>
#include <cctype>

#include "engine/core/log.h"

namespace engine {

bool isOpenableUrl(std::string_view url) {
    static constexpr std::array<std::string_view, 4> kSchemes{"market://", "https://", "http://",
                                                              "mailto:"};
    bool knownScheme = false;
    for (std::string_view scheme : kSchemes) {
        if (url.starts_with(scheme) && url.size() > scheme.size()) knownScheme = true;
    }
    if (!knownScheme || url.size() > 2048) return false;
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

Application::Application(RuntimePlatform platform, std::unique_ptr<UrlOpener> opener)
    : m_platform(platform), m_opener(std::move(opener)) {}

void Application::quit() {
    if (!m_quit) log().info("app", "quit requested");
    m_quit = true;
}

bool Application::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        log().warning("app", "refused to open URL \"" + std::string(url) + "\"");
        return false;
    }
    m_opened.emplace_back(url);
    if (m_opener) m_opener->open(m_opened.back());
    return true;
}

std::vector<std::string> Application::takeOpenedUrls() {
    return std::exchange(m_opened, {});
}

}  // namespace engine
