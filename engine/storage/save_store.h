#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/world.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The persistent store of named 32-bit integers: everything the game remembers.
///
/// Reads come from memory. Every write goes to `save.db` (SQLite, WAL journal, synchronous
/// NORMAL) before the call returns, so it survives the process being killed at any moment; a
/// power loss may lose the last moments but never corrupts the file. A damaged file is moved
/// aside and the game starts fresh; a folder that cannot be written leaves the store in memory.
/// Keys are case-sensitive. Game thread only.
class SaveStore : public WorldSystem {
  public:
    /// A store that lives in memory only.
    SaveStore();
    /// Opens or creates `save.db` in `dataDir`, creating the folder (owner-only) if needed.
    /// Never fails: problems are logged and leave a memory-only or fresh store.
    static std::unique_ptr<SaveStore> open(const std::filesystem::path& dataDir);
    ~SaveStore() override;
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    bool hasKey(std::string_view key) const;
    /// The stored value, or `fallback` (0) when absent.
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    void setInt(std::string_view key, std::int32_t value);
    /// Removing an absent key does nothing.
    void deleteKey(std::string_view key);
    void deleteAll();

    const std::map<std::string, std::int32_t, std::less<>>& all() const { return m_values; }
    /// Whether writes reach the disk (false when running on memory after a problem).
    bool isPersistent() const { return m_db != nullptr; }
    /// The save file, empty for a memory-only store.
    const std::filesystem::path& file() const { return m_file; }

  private:
    bool openFile(const std::filesystem::path& file);
    bool loadAll();
    void closeFile();
    bool execute(sqlite3_stmt* statement);
    void writeFailed(const char* what);

    std::map<std::string, std::int32_t, std::less<>> m_values;
    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    bool m_writeWarned = false;
};

/// The per-user data folder: $XDG_DATA_HOME/curbside, else ~/.local/share/curbside.
std::filesystem::path defaultDataDir();
/// Creates `dir` and any missing parents with owner-only permissions; false on failure.
bool ensurePrivateDirectory(const std::filesystem::path& dir);

}  // namespace engine
