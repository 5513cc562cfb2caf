#include "platform/sdl/scheme_handlers.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Splits a colon-separated variable, keeping absolute entries in their order. ":/etc/xdg::conf"
// gives just /etc/xdg. The fallback also applies when the variable is set but no entry survives,
// so the result is empty only if the fallback is.
std::vector<fs::path> splitPaths(const char* value, const std::vector<fs::path>& fallback) {
    if (!value || !*value) return fallback;
    std::vector<fs::path> paths;
    std::stringstream in(value);
    std::string part;
    while (std::getline(in, part, ':')) {
        // The rules ignore relative entries.
        if (!part.empty() && part.front() == '/') paths.emplace_back(part);
    }
    return paths.empty() ? fallback : paths;
}

// A relative or empty value counts as unset and gives way to the folder under HOME. The result is
// an empty path when HOME is no help either; callers must test for that before using it.
fs::path homeDir(const char* variable, const char* underHome) {
    if (const char* set = std::getenv(variable); set && *set == '/') return set;
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return fs::path(home) / underHome;
    }
    return {};
}

std::string trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// The value of `key` in [group] of an ini-style desktop file, if present.
std::optional<std::string> iniValue(const fs::path& file, std::string_view group,
                                    std::string_view key) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        const std::string text = trim(line);
        if (text.empty() || text.front() == '#') continue;
        if (text.front() == '[') {
            // Set again at each header, so a group that appears twice in the file is searched in
            // both places.
            inGroup = text == "[" + std::string(group) + "]";
            continue;
        }
        if (!inGroup) continue;
        // The first "=" ends the key, so a value such as "app --mode=x" keeps its own equals
        // signs.
        const auto equals = text.find('=');
        if (equals == std::string::npos) continue;
        if (trim(std::string_view(text).substr(0, equals)) == key) {
            return trim(std::string_view(text).substr(equals + 1));
        }
    }
    return std::nullopt;
}

std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> items;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ';')) {
        item = trim(item);
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

// A desktop id names a file in an applications folder; "-" in the id may stand for a subfolder.
std::optional<fs::path> desktopFile(const std::string& id, const DesktopFolders& folders) {
    if (id.find('/') != std::string::npos || id.starts_with(".")) return std::nullopt;
    for (const fs::path& dir : folders.applicationDirs) {
        std::error_code error;
        const fs::path direct = dir / id;
        if (fs::is_regular_file(direct, error)) return direct;
        // The literal name has been tried first; now every dash becomes a folder step, so
        // "kde-viewer.desktop" is looked up as kde/viewer.desktop.
        std::string nested = id;
        for (char& c : nested) {
            if (c == '-') c = '/';
        }
        if (fs::is_regular_file(dir / nested, error)) return dir / nested;
    }
    return std::nullopt;
}

// Hidden=true is how a desktop file says that its program counts as removed. A file that cannot be
// read has no Exec value and so is refused as well.
bool usable(const fs::path& file) {
    const auto hidden = iniValue(file, "Desktop Entry", "Hidden");
    if (hidden && *hidden == "true") return false;
    return iniValue(file, "Desktop Entry", "Exec").has_value();
}

// The list is in order of preference. An id whose file is gone or unusable is passed over, so a
// leftover entry does not hide the next choice.
std::optional<fs::path> firstUsable(const std::optional<std::string>& list,
                                    const DesktopFolders& folders) {
    if (!list) return std::nullopt;
    for (const std::string& id : splitList(*list)) {
        if (auto file = desktopFile(id, folders); file && usable(*file)) return file;
    }
    return std::nullopt;
}

}  // namespace

DesktopFolders DesktopFolders::fromEnvironment() {
    DesktopFolders folders;
    if (auto home = homeDir("XDG_CONFIG_HOME", ".config"); !home.empty()) {
        folders.configDirs.push_back(home);
    }
    for (auto& dir : splitPaths(std::getenv("XDG_CONFIG_DIRS"), {"/etc/xdg"})) {
        folders.configDirs.push_back(dir);
    }
    std::vector<fs::path> dataDirs;
    if (auto home = homeDir("XDG_DATA_HOME", ".local/share"); !home.empty()) {
        dataDirs.push_back(home);
    }
    for (auto& dir : splitPaths(std::getenv("XDG_DATA_DIRS"), {"/usr/local/share", "/usr/share"})) {
        dataDirs.push_back(dir);
    }
    // The applications folders may hold a mimeapps.list too. They go after the config folders,
    // because findSchemeHandler takes the first match and the config folders must win.
    for (const fs::path& dir : dataDirs) {
        folders.configDirs.push_back(dir / "applications");
        folders.applicationDirs.push_back(dir / "applications");
    }
    return folders;
}

std::optional<fs::path> findSchemeHandler(std::string_view scheme, const DesktopFolders& folders) {
    const std::string type = "x-scheme-handler/" + std::string(scheme);
    // The group is the outer loop, so a default set in any folder beats an added association in a
    // more important one.
    for (const char* group : {"Default Applications", "Added Associations"}) {
        for (const fs::path& dir : folders.configDirs) {
            if (auto found = firstUsable(iniValue(dir / "mimeapps.list", group, type), folders)) {
                return found;
            }
        }
    }
    for (const fs::path& dir : folders.applicationDirs) {
        if (auto found =
                firstUsable(iniValue(dir / "mimeinfo.cache", "MIME Cache", type), folders)) {
            return found;
        }
    }
    // A cache that was never rebuilt after an install still leaves the program's own word.
    for (const fs::path& dir : folders.applicationDirs) {
        std::error_code error;
        // A folder that cannot be opened sets the error code and yields no entries, and the search
        // moves on to the next folder. Entries come in no fixed order, so among several matching
        // programs in one folder the first one met is taken.
        for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().extension() != ".desktop" || !it->is_regular_file(error)) continue;
            const auto types = iniValue(it->path(), "Desktop Entry", "MimeType");
            if (!types || !usable(it->path())) continue;
            for (const std::string& each : splitList(*types)) {
                if (each == type) return it->path();
            }
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> handlerCommand(const fs::path& desktopFile,
                                                       const std::string& url) {
    const auto exec = iniValue(desktopFile, "Desktop Entry", "Exec");
    if (!exec || exec->empty()) return std::nullopt;
    // Each argument as written, and whether it is one link field code and nothing else.
    struct Word {
        std::string text;
        bool isLink = false;
    };
    std::vector<Word> words;
    Word current;
    bool inArgument = false;
    bool quoted = false;
    bool hasLinkCode = false;  // a link code somewhere in the current argument
    bool hasOther = false;     // anything else in the current argument
    const auto finish = [&] {
        if (hasLinkCode && hasOther) return false;  // the link inside a larger word
        current.isLink = hasLinkCode;
        if (!current.text.empty() || current.isLink) words.push_back(std::exchange(current, {}));
        inArgument = hasLinkCode = hasOther = false;
        return true;
    };
    const std::string& text = *exec;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size()) {
            const char code = text[++i];
            inArgument = true;
            if (code == '%') {
                current.text += '%';
                hasOther = true;
            } else if (code == 'u' || code == 'U' || code == 'f' || code == 'F') {
                hasLinkCode = true;
            }
            // %i, %c, %k and the deprecated codes stand for nothing here.
            continue;
        }
        if (quoted) {
            if (c == '\\' && i + 1 < text.size()) {
                current.text += text[++i];
                hasOther = true;
            } else if (c == '"') {
                quoted = false;
            } else {
                current.text += c;
                hasOther = true;
            }
            continue;
        }
        if (c == '"') {
            quoted = inArgument = true;
        } else if (c == ' ' || c == '\t') {
            if (inArgument && !finish()) return std::nullopt;
        } else {
            current.text += c;
            hasOther = inArgument = true;
        }
    }
    if (quoted) return std::nullopt;  // an unterminated quote: the file is broken
    if (inArgument && !finish()) return std::nullopt;
    if (words.empty() || words.front().isLink) return std::nullopt;  // no program to start
    // The link goes in once, as a whole argument: never spliced into another word, where a
    // program that reads that word as a command line would split it.
    std::vector<std::string> arguments;
    bool usedUrl = false;
    for (Word& word : words) {
        if (!word.isLink) {
            arguments.push_back(std::move(word.text));
        } else if (!usedUrl) {
            arguments.push_back(url);
            usedUrl = true;
        }
    }
    if (!usedUrl) arguments.push_back(url);
    return arguments;
}

bool isShell(std::string_view program) {
    const std::string name = fs::path(program).filename().string();
    for (const char* shell :
         {"sh", "bash", "dash", "zsh", "ksh", "mksh", "pdksh", "oksh", "yash", "posh", "rbash",
          "csh", "tcsh", "fish", "ash", "elvish", "nu", "pwsh", "xonsh"}) {
        if (name == shell) return true;
    }
    return false;
}

bool reachesShell(const std::vector<std::string>& command, const std::string& url) {
    // A wrapper (env, nice, timeout, sudo, xargs, …) runs whatever follows it, after options
    // and settings of its own, so every word of the command line counts, not just the first;
    // words are also taken apart where a wrapper would split them ("env -S'sh -c …'",
    // "--split-string=sh").
    for (const std::string& word : command) {
        if (word == url) continue;
        std::string token;
        const auto check = [&] {
            const bool shell = isShell(token) || (token.size() > 2 && token[0] == '-' &&
                                                  token[1] != '-' && isShell(token.substr(2)));
            token.clear();
            return shell;
        };
        for (const char c : word) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '=' || c == '\'' || c == '"') {
                if (check()) return true;
            } else {
                token += c;
            }
        }
        if (check()) return true;
    }
    return false;
}

}  // namespace platform
