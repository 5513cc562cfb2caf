#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/world.h"
#include "engine/storage/data_folder.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Disk failures that tests switch on to see what a player would: the store then takes the
/// same path as when the disk really fails.
struct SaveStoreFaults {
    /// `save.db` cannot be opened for writing, as in a folder that cannot be written or on a
    /// disk that is full at start.
    bool cannotOpenForWriting = false;
    /// Every write is refused, as on a full disk, until this is switched off again.
    bool writesRefused = false;
    /// Called inside every write's transaction, after its rows and before its commit: the
    /// moment a crash would hurt most. Tests end the process there to show what survives.
    std::function<void()> beforeCommit;
};

/// The persistent store of named 32-bit integers: everything the game remembers.
///
/// Reads come from memory. Every write goes to `save.db` (SQLite, WAL journal, synchronous
/// FULL) before the call returns, so once it returns it survives the process being killed and,
/// on a disk that honours flushes, a power cut; an interrupted write leaves the file as it was
/// before that write. When the disk refuses a write (full, failing), the change is kept in
/// memory and written with the next write that succeeds, or when the store closes.
///
/// Each row carries a checksum of its key and value, so damage that SQLite's own checks miss is
/// found too, and so is a table that is not the game's (a column renamed). A damaged file is
/// moved aside as `save.db.damaged-<time>`: the rows that pass
/// their check are kept in a fresh file, the others are dropped and named in the log; a value
/// is never changed silently. A save that cannot be written (read-only folder, full disk at
/// start) is loaded read-only and changes stay in memory. A `save.db` that is a symbolic link
/// is not followed: the store runs on memory. Keys are case-sensitive. Game thread only.
class SaveStore : public WorldSystem {
  public:
    /// A store that lives in memory only.
    SaveStore();
    /// Opens or creates `save.db` in `dataDir`, creating the folder (owner-only) if needed; an
    /// existing folder is left as it is (see ensurePrivateDirectory). Never fails: problems are
    /// logged and leave a read-only, memory-only or fresh store.
    static std::unique_ptr<SaveStore> open(const std::filesystem::path& dataDir,
                                           const SaveStoreFaults& faults = {});
    /// Writes what is still unsaved, if the disk takes it; otherwise logs what is lost.
    ~SaveStore() override;
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    bool hasKey(std::string_view key) const;
    /// The stored value, or `fallback` (0) when absent.
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    void setInt(std::string_view key, std::int32_t value);
    /// Sets several keys as one change: the disk takes all of them in one transaction or none,
    /// so a crash never leaves some written and the others not (coins spent on a car that is
    /// not saved as owned). A key listed twice keeps its last value.
    void setInts(std::initializer_list<std::pair<std::string_view, std::int32_t>> values);
    /// Removing an absent key does nothing.
    void deleteKey(std::string_view key);
    void deleteAll();

    const std::map<std::string, std::int32_t, std::less<>>& all() const { return m_values; }
    /// Whether writes reach the disk (false when running on memory or on a read-only save).
    bool isPersistent() const { return m_db != nullptr; }
    /// Whether the values came from a save that cannot be written; changes stay in memory.
    bool isReadOnly() const { return m_readOnly; }
    /// How many changes (set or deleted keys) the disk has not taken yet.
    std::size_t unsavedChanges() const { return m_unsaved.size() + (m_unsavedClear ? 1 : 0); }
    /// The save file, empty for a memory-only or read-only store.
    const std::filesystem::path& file() const { return m_file; }

    /// Holds the writes made while it lives and saves them in one transaction when the last
    /// batch ends, so that changes that belong together (coins paid and the claim that paid
    /// them) reach the disk together or not at all. Reads see every write at once. Batches nest.
    class Batch {
      public:
        explicit Batch(SaveStore& store) : m_store(store) { ++m_store.m_batchDepth; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        SaveStore& m_store;
    };

    /// Called after every write the file took (never for one kept in memory): where the file
    /// system is a copy of the real storage, as a browser's is of its IndexedDB, the platform
    /// writes it through from here.
    void setAfterCommit(std::function<void()> afterCommit) {
        m_afterCommit = std::move(afterCommit);
    }

    /// Switches simulated disk failures on or off (see SaveStoreFaults).
    void simulateFaults(const SaveStoreFaults& faults);

  private:
    enum class Outcome { Opened, Damaged, CannotWrite, SymbolicLink };
    struct LoadedRows;

    Outcome openReadWrite(const std::filesystem::path& file, LoadedRows& rows);
    bool loadReadOnly(const std::filesystem::path& file, LoadedRows& rows);
    Outcome migrateToChecksums(LoadedRows& rows);
    static int readSave(sqlite3* db, LoadedRows& rows, const std::string& logFile);
    static int readSchema(sqlite3* db, LoadedRows& rows);
    bool prepareStatements();
    void closeFile();
    bool step(sqlite3_stmt* statement);
    /// Puts the value in memory and, for a file-backed store, among the unsaved changes;
    /// false when it was stored as is already.
    bool stage(std::string_view key, std::int32_t value);
    bool writeRow(const std::string& key, std::optional<std::int32_t> value);
    void saveUnsaved();
    /// The unsaved changes as the log names them: `"Coins" = 5`, `"Old" deleted`.
    std::string describeUnsaved() const;

    std::map<std::string, std::int32_t, std::less<>> m_values;
    /// Changes the disk has not taken yet: a value, or nothing for a deleted key.
    std::map<std::string, std::optional<std::int32_t>, std::less<>> m_unsaved;
    bool m_unsavedClear = false;
    std::filesystem::path m_file;
    SaveStoreFaults m_faults;
    std::function<void()> m_afterCommit;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    bool m_writeWarned = false;
    /// Why the disk refused the last write that failed.
    std::string m_writeFailure;
    bool m_readOnly = false;
    int m_batchDepth = 0;
};

}  // namespace engine
