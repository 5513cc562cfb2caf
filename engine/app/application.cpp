#include "engine/app/application.h"

#include <cctype>

#include "engine/core/log.h"

namespace engine {

namespace {

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// A store page of one package: "market://details?id=" and a package name (letters, digits,
// dots and underscores), nothing after it.
bool isStorePage(std::string_view url) {
    constexpr std::string_view kPrefix = "market://details?id=";
    if (!url.starts_with(kPrefix) || url.size() == kPrefix.size()) return false;
    for (char c : url.substr(kPrefix.size())) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
    }
    return true;
}

// A mail link whose texts are percent-encoded: only the characters a URI may hold, every "%"
// starting an escape, and no fragment ("#" would cut the rest off).
bool isMailLink(std::string_view url) {
    constexpr std::string_view kPrefix = "mailto:";
    if (!url.starts_with(kPrefix) || url.size() == kPrefix.size()) return false;
    static constexpr std::string_view kAllowed = "-._~!$&'()*+,;=:@/?";
    for (size_t i = kPrefix.size(); i < url.size(); ++i) {
        const char c = url[i];
        if (c == '%') {
            if (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])) return false;
            i += 2;
        } else if (!std::isalnum(static_cast<unsigned char>(c)) &&
                   kAllowed.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
    if (url.size() > 2048) return false;
    return isStorePage(url) || isMailLink(url);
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
