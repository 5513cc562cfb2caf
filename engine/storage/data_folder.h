#pragma once

#include <filesystem>

namespace engine {

/// The per-user data folder named by the environment: $XDG_DATA_HOME/curbside (an absolute
/// XDG_DATA_HOME), else $HOME/.local/share/curbside; empty when neither is set.
std::filesystem::path defaultDataDir();
/// The data folder to use when none is given: defaultDataDir() when XDG_DATA_HOME names it, or
/// when HOME is an existing folder. Otherwise (HOME missing or unset) a fresh owner-only
/// temporary folder, with a warning that the next run will not find this run's progress; empty
/// when even that cannot be made. Never creates a HOME folder.
std::filesystem::path chooseDataDir();
/// Creates `dir` and any missing parents with owner-only permissions (0700, whatever the
/// umask). A folder that already exists is never changed: when it is open to other users a
/// warning says so. False when `dir` is empty or not a usable folder.
bool ensurePrivateDirectory(const std::filesystem::path& dir);

}  // namespace engine
