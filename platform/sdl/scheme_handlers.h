#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Where a freedesktop.org desktop keeps its choices of programs: the folders holding
/// `mimeapps.list` (most important first) and the folders of `.desktop` files (likewise).
struct DesktopFolders {
    std::vector<std::filesystem::path> configDirs;
    std::vector<std::filesystem::path> applicationDirs;

    /// From XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME and XDG_DATA_DIRS, with the
    /// defaults the XDG base directory rules give when they are unset.
    static DesktopFolders fromEnvironment();
};

/// The `.desktop` file of the program the desktop opens `scheme` links with (the MIME type
/// "x-scheme-handler/SCHEME"): the user's and the system's default choice first, then the
/// added associations, then the desktop's cache, then any installed program that says it
/// handles the scheme. Empty when nothing on this desktop opens such links.
std::optional<std::filesystem::path> findSchemeHandler(std::string_view scheme,
                                                       const DesktopFolders& folders);

/// The command line a desktop file's Exec key gives for opening `url`, split into arguments
/// as the desktop entry rules quote them: %u, %U, %f or %F standing alone as an argument
/// becomes the URL (once), %% a percent, the other field codes go; with no field code the URL
/// is added at the end. Empty when the file has no usable Exec key, or when it would splice
/// the URL into a larger argument ("--to=%u", "\"mailer %u\"").
std::optional<std::vector<std::string>> handlerCommand(const std::filesystem::path& desktopFile,
                                                       const std::string& url);

/// Whether a program is a command shell (sh, bash, dash, …), which the game never starts.
bool isShell(std::string_view program);

/// Whether a command line would start a shell anywhere in it: as its program, or through a
/// wrapper that starts the rest (env, nice, timeout, sudo, xargs, …). `url` is the link's own
/// argument, which is data and not looked at.
bool reachesShell(const std::vector<std::string>& command, const std::string& url);

}  // namespace platform
