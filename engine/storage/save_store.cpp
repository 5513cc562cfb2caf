#include "engine/storage/save_store.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/device_clock.h"
#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCategory = "storage";
// user_version of a save whose rows carry checksums; the first saves (0) had none.
constexpr int kChecksumFormat = 1;
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keys(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL,"
    " checksum INTEGER) WITHOUT ROWID;";

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// FNV-1a over the key's length, its bytes and the value, so that a changed byte anywhere in a
// row, a key renamed or a value moved to another key no longer matches.
std::int64_t rowChecksum(std::string_view key, std::int32_t value) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto mix = [&](unsigned char byte) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    };
    const auto mixWord = [&](std::uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) mix(static_cast<unsigned char>(word >> shift));
    };
    mixWord(static_cast<std::uint32_t>(key.size()));
    for (const char c : key) mix(static_cast<unsigned char>(c));
    mixWord(static_cast<std::uint32_t>(value));
    return static_cast<std::int64_t>(hash);
}

enum class FileState { Missing, Save, Damaged, NotAFile, SymbolicLink, Unreadable };

// What is at `file` before SQLite sees it. SQLite takes an empty file for an empty database,
// but a save the game made always has its schema, so a file shorter than SQLite's header (or
// with another header) is a damaged save, not a new one.
FileState inspect(const fs::path& file, std::string& problem) {
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        struct stat info {};
        if (::lstat((file.string() + companion).c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            problem = file.string() + companion + " is a symbolic link";
            return FileState::SymbolicLink;
        }
    }
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        return errno == ENOENT ? FileState::Missing : FileState::Unreadable;
    }
    if (S_ISLNK(info.st_mode)) {
        problem = file.string() + " is a symbolic link";
        return FileState::SymbolicLink;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = file.string() + " is not a regular file";
        return FileState::NotAFile;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return FileState::Unreadable;
    // A save an earlier version left open to others is tightened, through this descriptor
    // rather than the name, so that nothing a link points at is ever changed.
    if (info.st_uid == ::geteuid() && (info.st_mode & 077) != 0) ::fchmod(fd, S_IRUSR | S_IWUSR);
    std::array<char, 100> header{};
    const ssize_t got = ::read(fd, header.data(), header.size());
    ::close(fd);
    if (got < 0) return FileState::Unreadable;
    if (got < static_cast<ssize_t>(header.size())) {
        problem = "only " + std::to_string(got) + " bytes long";
        return FileState::Damaged;
    }
    if (std::memcmp(header.data(), "SQLite format 3", 16) != 0) {
        problem = "its header is not a save's";
        return FileState::Damaged;
    }
    return FileState::Save;
}

// Makes an empty save under a temporary name and links it into place, so that `save.db`
// appears with its schema or not at all: a crash half-way leaves no empty file to mistake for
// damage. mkstemp creates the file owner-only, and SQLite gives its journals the file's mode.
bool createSave(const fs::path& file) {
    std::string temporary = file.string() + ".new-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    ::close(fd);
    sqlite3* db = nullptr;
    bool made = sqlite3_open_v2(temporary.c_str(), &db,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK;
    const std::string setup = std::string("PRAGMA journal_mode=WAL;") + kSchema +
                              "PRAGMA user_version=" + std::to_string(kChecksumFormat) + ";";
    made = made && sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    made = sqlite3_close(db) == SQLITE_OK && made;
    made = made && ::link(temporary.c_str(), file.c_str()) == 0;
    ::unlink(temporary.c_str());
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        ::unlink((temporary + companion).c_str());
    }
    if (!made) return false;
    if (const int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);  // the new name survives a power cut too
        ::close(dir);
    }
    return true;
}

// The WAL goes along (it may hold the newest rows of the damaged file); the shared-memory
// index is only a cache.
std::optional<fs::path> moveAside(const fs::path& file) {
    std::error_code error;
    std::string aside = file.string() + ".damaged-" + engine::fileNameTimestamp();
    for (int n = 2; fs::exists(aside, error) || fs::is_symlink(aside, error); ++n) {
        aside = file.string() + ".damaged-" + engine::fileNameTimestamp() + "-" + std::to_string(n);
    }
    fs::rename(file, aside, error);
    if (error) return std::nullopt;
    fs::rename(file.string() + "-wal", aside + "-wal", error);
    fs::remove(file.string() + "-shm", error);
    return fs::path(aside);
}

// A path in an SQLite URI: the characters that end or escape a path are percent-encoded.
std::string uriOf(const fs::path& file, const char* parameters) {
    std::string uri = "file:";
    for (const char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789abcdef";
            uri += '%';
            uri += kHex[(c >> 4) & 0xf];
            uri += kHex[c & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?" + parameters;
}

std::string changes(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " change" : " changes");
}

std::string quoted(const std::vector<std::string>& keys) {
    std::string text;
    for (const auto& key : keys) text += (text.empty() ? "\"" : ", \"") + key + "\"";
    return text;
}

// The first three columns of `keys` by position, padded with NULL where the table has fewer.
std::string selectByPosition(const std::vector<std::string>& columns) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) sql += ", ";
        if (i >= columns.size()) {
            sql += "NULL";
            continue;
        }
        sql += '"';
        for (const char c : columns[i]) sql += c == '"' ? std::string("\"\"") : std::string(1, c);
        sql += '"';
    }
    return sql + " FROM keys";
}

}  // namespace

struct SaveStore::LoadedRows {
    std::map<std::string, std::int32_t, std::less<>> values;
    /// Keys whose checksum does not match their row.
    std::vector<std::string> failedChecks;
    /// Rows of the first format, which had no checksum; accepted once.
    int uncheckedRows = 0;
    int format = 0;
    bool hasTable = false;
    bool hasChecksumColumn = false;
    /// The columns of the `keys` table in order, and whether the first one alone is its key.
    std::vector<std::string> columns;
    bool firstColumnIsKey = false;
    /// Whether `values` may be kept from a damaged file: SQLite's own check passed and only
    /// single rows failed theirs.
    bool salvageable = false;
    std::string problem;

    /// Whether the table is the one the game makes: key, value and checksum, keyed by the key
    /// alone. A first-format save may lack the checksum column or the whole table (both are
    /// added as it is upgraded); a newer version's is not this version's to judge.
    bool isTheGames() const {
        if (format > kChecksumFormat) return true;
        if (!hasTable) return format < kChecksumFormat;
        const std::vector<std::string> current{"name", "value", "checksum"};
        const std::vector<std::string> first{"name", "value"};
        return firstColumnIsKey &&
               (columns == current || (format < kChecksumFormat && columns == first));
    }
};

SaveStore::SaveStore() = default;

SaveStore::~SaveStore() {
    saveUnsaved();
    if (m_db && unsavedChanges() > 0) {
        // The last chance has gone: the player is told what the next run will not find.
        log().warning(kCategory, "could not save before closing (" + m_writeFailure + "); lost " +
                                     changes(unsavedChanges()) + ": " + describeUnsaved());
    }
    closeFile();
}

std::string SaveStore::describeUnsaved() const {
    std::string text = m_unsavedClear ? "every key deleted" : "";
    for (const auto& [key, value] : m_unsaved) {
        text += text.empty() ? "" : ", ";
        text += "\"" + key + "\"" + (value ? " = " + std::to_string(*value) : " deleted");
    }
    return text;
}

std::unique_ptr<SaveStore> SaveStore::open(const fs::path& dataDir, const SaveStoreFaults& faults) {
    auto store = std::make_unique<SaveStore>();
    store->m_faults = faults;
    if (!ensurePrivateDirectory(dataDir)) {
        log().warning(kCategory, "cannot create data folder " + dataDir.string() +
                                     "; progress is kept in memory only");
        return store;
    }
    const auto file = dataDir / "save.db";
    std::string problem;
    FileState state = inspect(file, problem);
    if (state == FileState::SymbolicLink || state == FileState::NotAFile) {
        log().warning(kCategory, problem +
                                     "; the game does not follow or replace it, and "
                                     "progress is kept in memory only");
        return store;
    }
    std::optional<LoadedRows> salvage;
    if (state == FileState::Damaged) {
        // Nothing in it can be read, so nothing is kept.
        salvage.emplace();
    }

    LoadedRows rows;
    Outcome outcome = Outcome::CannotWrite;
    if (state == FileState::Save) {
        outcome = store->openReadWrite(file, rows);
        if (outcome == Outcome::Damaged) {
            problem = rows.problem;
            salvage.emplace();
            if (rows.salvageable) salvage->values = std::move(rows.values);
            salvage->failedChecks = std::move(rows.failedChecks);
        }
    }
    if (salvage) {
        store->closeFile();
        const auto aside = moveAside(file);
        if (!aside) {
            log().warning(kCategory, "save file " + file.string() + " is damaged (" + problem +
                                         ") and cannot be moved aside; progress is kept in "
                                         "memory only");
            return store;
        }
        std::string kept = " and starting fresh";
        if (!salvage->values.empty()) {
            kept = "; kept the " + std::to_string(salvage->values.size()) +
                   " keys whose rows pass their check";
        }
        if (!salvage->failedChecks.empty()) {
            kept += "; dropped, as their rows fail their check: " + quoted(salvage->failedChecks);
        }
        log().warning(kCategory, "save file " + file.string() + " is damaged (" + problem +
                                     "); moved to " + aside->string() + kept);
        state = FileState::Missing;
    }
    if (state == FileState::Missing) {
        if (!store->m_faults.cannotOpenForWriting && createSave(file)) {
            outcome = store->openReadWrite(file, rows);
        } else {
            rows.problem = "it cannot be created";
        }
    }
    if (outcome == Outcome::Opened) {
        store->m_values = std::move(rows.values);
        if (salvage && !salvage->values.empty()) {
            store->m_values = salvage->values;
            for (const auto& [key, value] : salvage->values) store->m_unsaved[key] = value;
            store->saveUnsaved();
        }
        return store;
    }
    store->closeFile();
    if (outcome == Outcome::SymbolicLink) {
        log().warning(kCategory, file.string() +
                                     " is a symbolic link; the game does not follow "
                                     "it, and progress is kept in memory only");
        return store;
    }
    if (state == FileState::Save) {
        const std::string why = rows.problem;
        LoadedRows readOnly;
        if (store->loadReadOnly(file, readOnly)) {
            std::string dropped;
            if (!readOnly.failedChecks.empty()) {
                dropped = "; ignoring damaged rows " + quoted(readOnly.failedChecks);
            }
            store->m_values = std::move(readOnly.values);
            store->m_readOnly = true;
            log().warning(kCategory, "save file " + file.string() + " cannot be written (" + why +
                                         "); loaded it read-only" + dropped +
                                         ", and new progress is kept in memory only");
            return store;
        }
        log().warning(kCategory, "save file " + file.string() + " cannot be written (" + why +
                                     ") nor read (" + readOnly.problem +
                                     "); progress is kept in memory only");
        return store;
    }
    if (rows.problem.empty()) rows.problem = "it cannot be read";
    log().warning(kCategory, "cannot write " + file.string() + " (" + rows.problem +
                                 "); progress is kept in memory only");
    return store;
}

SaveStore::Outcome SaveStore::openReadWrite(const fs::path& file, LoadedRows& rows) {
    closeFile();
    rows = {};
    if (m_faults.cannotOpenForWriting) {
        rows.problem = "the disk refuses writes";
        return Outcome::CannotWrite;
    }
    int code = sqlite3_open_v2(file.c_str(), &m_db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX,
                               nullptr);
    if (m_db) sqlite3_extended_result_codes(m_db, 1);
    if (code != SQLITE_OK) {
        code = m_db ? sqlite3_extended_errcode(m_db) : code;
        rows.problem = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
        closeFile();
        return code == SQLITE_CANTOPEN_SYMLINK ? Outcome::SymbolicLink : Outcome::CannotWrite;
    }
    // SQLite quietly opens a file it may not write read-only; that is not a save to write to.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        rows.problem = "the file is read-only";
        return Outcome::CannotWrite;
    }
    sqlite3_busy_timeout(m_db, 2000);
    // FULL: a commit is on the disk, WAL and all, before the write returns, so a power cut
    // loses nothing that was acknowledged; it costs about a tenth of a millisecond a write.
    code = sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr,
                        nullptr);
    if (code == SQLITE_OK) code = readSave(m_db, rows, file.string());
    if (code != SQLITE_OK) {
        if (rows.problem.empty()) rows.problem = sqlite3_errmsg(m_db);
        return isDamage(code) ? Outcome::Damaged : Outcome::CannotWrite;
    }
    if (!rows.failedChecks.empty()) {
        rows.problem = "rows that fail their check";
        return Outcome::Damaged;
    }
    if (rows.format > kChecksumFormat) {
        rows.problem = "it was written by a newer version of the game";
        return Outcome::CannotWrite;
    }
    if (rows.format < kChecksumFormat) {
        const Outcome migrated = migrateToChecksums(rows);
        if (migrated != Outcome::Opened) return migrated;
    }
    if (!prepareStatements()) {
        rows.problem = sqlite3_errmsg(m_db);
        return Outcome::CannotWrite;
    }
    if (m_faults.writesRefused) simulateFaults(m_faults);
    m_file = file;
    return Outcome::Opened;
}

SaveStore::Outcome SaveStore::migrateToChecksums(LoadedRows& rows) {
    // One transaction: the file is either still in the first format or wholly in the new one.
    std::string sql = "BEGIN IMMEDIATE;";
    sql += kSchema;
    if (rows.hasTable && !rows.hasChecksumColumn)
        sql += "ALTER TABLE keys ADD COLUMN checksum INTEGER;";
    int code = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* update = nullptr;
    if (code == SQLITE_OK) {
        code = sqlite3_prepare_v2(m_db, "UPDATE keys SET checksum = ?2 WHERE name = ?1", -1,
                                  &update, nullptr);
    }
    for (auto it = rows.values.begin(); code == SQLITE_OK && it != rows.values.end(); ++it) {
        sqlite3_bind_text(update, 1, it->first.data(), static_cast<int>(it->first.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(update, 2, rowChecksum(it->first, it->second));
        code = sqlite3_step(update) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(m_db);
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    if (code == SQLITE_OK) {
        const std::string finish =
            "PRAGMA user_version=" + std::to_string(kChecksumFormat) + "; COMMIT;";
        code = sqlite3_exec(m_db, finish.c_str(), nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK) {
        rows.problem = sqlite3_errmsg(m_db);
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return isDamage(code) ? Outcome::Damaged : Outcome::CannotWrite;
    }
    if (rows.uncheckedRows > 0) {
        log().info(kCategory, "save file upgraded: its " + std::to_string(rows.uncheckedRows) +
                                  " rows now carry checksums");
    }
    return Outcome::Opened;
}

bool SaveStore::loadReadOnly(const fs::path& file, LoadedRows& rows) {
    // A read-only WAL file needs its shared-memory index, which a folder that cannot be written
    // may not let SQLite create; read as immutable then (the WAL of a cleanly closed save is
    // already folded into the file).
    for (const char* parameters : {"mode=ro", "immutable=1"}) {
        closeFile();
        rows = {};
        sqlite3* db = nullptr;
        int code = sqlite3_open_v2(
            uriOf(file, parameters).c_str(), &db,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX,
            nullptr);
        if (code == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            code = readSave(db, rows, file.string());
        }
        if (rows.problem.empty() && code != SQLITE_OK) {
            rows.problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        }
        sqlite3_close(db);
        if (code == SQLITE_OK) return true;
        if (isDamage(code)) return false;
    }
    return false;
}

bool SaveStore::prepareStatements() {
    const auto prepare = [&](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) ==
               SQLITE_OK;
    };
    return prepare("BEGIN", &m_begin) && prepare("COMMIT", &m_commit) &&
           prepare(
               "INSERT INTO keys(name, value, checksum) VALUES(?1, ?2, ?3)"
               " ON CONFLICT(name) DO UPDATE SET value = excluded.value,"
               " checksum = excluded.checksum",
               &m_upsert) &&
           prepare("DELETE FROM keys WHERE name = ?1", &m_delete) &&
           prepare("DELETE FROM keys", &m_deleteAll);
}

void SaveStore::closeFile() {
    for (sqlite3_stmt** statement : {&m_begin, &m_commit, &m_upsert, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
    m_file.clear();
}

void SaveStore::simulateFaults(const SaveStoreFaults& faults) {
    m_faults = faults;
    // SQLite itself refuses the writes, so they fail the way a full disk makes them fail:
    // inside the transaction, which is then rolled back.
    if (m_db) {
        sqlite3_exec(m_db, faults.writesRefused ? "PRAGMA query_only=1" : "PRAGMA query_only=0",
                     nullptr, nullptr, nullptr);
    }
}

bool SaveStore::step(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    return code == SQLITE_DONE;
}

bool SaveStore::writeRow(const std::string& key, std::optional<std::int32_t> value) {
    sqlite3_stmt* statement = value ? m_upsert : m_delete;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        sqlite3_bind_int(statement, 2, *value);
        sqlite3_bind_int64(statement, 3, rowChecksum(key, *value));
    }
    return step(statement);
}

SaveStore::Batch::~Batch() {
    if (--m_store.m_batchDepth == 0) m_store.saveUnsaved();
}

void SaveStore::saveUnsaved() {
    if (m_batchDepth > 0 || !m_db || (m_unsaved.empty() && !m_unsavedClear)) return;
    // Everything unsaved goes in one transaction, so the file never holds half of it.
    bool saved = step(m_begin) && (!m_unsavedClear || step(m_deleteAll));
    for (auto it = m_unsaved.begin(); saved && it != m_unsaved.end(); ++it) {
        saved = writeRow(it->first, it->second);
    }
    if (saved && m_faults.beforeCommit) m_faults.beforeCommit();
    saved = saved && step(m_commit);
    if (!saved) {
        m_writeFailure = sqlite3_errmsg(m_db);
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Warned once, not at every write: the count is of this moment, and the changes that
        // follow wait with these (the line at recovery or at closing gives the whole count).
        if (!m_writeWarned) {
            m_writeWarned = true;
            log().warning(kCategory, "could not save (" + m_writeFailure + "); keeping " +
                                         changes(unsavedChanges()) +
                                         " in memory, and any made after, to be saved as soon "
                                         "as the disk takes a write again");
        }
        return;
    }
    if (m_writeWarned) {
        m_writeWarned = false;
        log().info(kCategory, "the disk takes writes again: saved " + changes(unsavedChanges()) +
                                  " kept in memory");
    }
    m_unsaved.clear();
    m_unsavedClear = false;
    if (m_afterCommit) m_afterCommit();
}

bool SaveStore::hasKey(std::string_view key) const {
    return m_values.contains(key);
}

std::int32_t SaveStore::getInt(std::string_view key, std::int32_t fallback) const {
    auto found = m_values.find(key);
    return found == m_values.end() ? fallback : found->second;
}

bool SaveStore::stage(std::string_view key, std::int32_t value) {
    auto found = m_values.find(key);
    if (found != m_values.end() && found->second == value) return false;  // already stored as is
    if (found == m_values.end()) {
        m_values.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
    if (m_db) m_unsaved.insert_or_assign(std::string(key), value);
    return true;
}

void SaveStore::setInt(std::string_view key, std::int32_t value) {
    if (stage(key, value)) saveUnsaved();
}

void SaveStore::setInts(std::initializer_list<std::pair<std::string_view, std::int32_t>> values) {
    const Batch together(*this);  // saved in one transaction as it ends
    for (const auto& [key, value] : values) setInt(key, value);
}

void SaveStore::deleteKey(std::string_view key) {
    auto found = m_values.find(key);
    if (found == m_values.end()) return;
    m_values.erase(found);
    if (!m_db) return;
    m_unsaved.insert_or_assign(std::string(key), std::nullopt);
    saveUnsaved();
}

void SaveStore::deleteAll() {
    m_values.clear();
    if (!m_db) return;
    m_unsaved.clear();
    m_unsavedClear = true;
    saveUnsaved();
}

int SaveStore::readSchema(sqlite3* db, LoadedRows& rows) {
    sqlite3_stmt* query = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &query, nullptr);
    if (code == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW) {
        rows.format = sqlite3_column_int(query, 0);
    }
    sqlite3_finalize(query);
    if (code != SQLITE_OK) return code;
    code = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('keys') ORDER BY cid", -1,
                              &query, nullptr);
    int keyColumns = 0;
    while (code == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW) {
        rows.hasTable = true;
        const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        const bool partOfKey = sqlite3_column_int(query, 1) != 0;
        keyColumns += partOfKey ? 1 : 0;
        if (partOfKey && rows.columns.empty()) rows.firstColumnIsKey = true;
        rows.columns.emplace_back(column ? column : "");
        if (rows.columns.back() == "checksum") rows.hasChecksumColumn = true;
    }
    rows.firstColumnIsKey = rows.firstColumnIsKey && keyColumns == 1;
    sqlite3_finalize(query);
    return code;
}

int SaveStore::readSave(sqlite3* db, LoadedRows& rows, const std::string& logFile) {
    // quick_check reads every page, so damage anywhere is found now rather than mid-game.
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code == SQLITE_OK) {
        const int stepped = sqlite3_step(check);
        if (stepped == SQLITE_ROW) {
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            if (!verdict || std::string_view(verdict) != "ok") {
                rows.problem = std::string("SQLite's check: ") + (verdict ? verdict : "no answer");
                code = SQLITE_CORRUPT;
            }
        } else {
            code = sqlite3_extended_errcode(db);
        }
    }
    sqlite3_finalize(check);
    if (code == SQLITE_OK) code = readSchema(db, rows);
    if (code != SQLITE_OK) return code;
    // A table that is not the game's is damage too (a column renamed by one changed byte is
    // still a table SQLite takes): its rows are read by position and kept only where their
    // checksum matches, as the game wrote them key, value, checksum.
    const bool theGames = rows.isTheGames();
    if (!rows.hasTable) {
        rows.salvageable = true;
        if (theGames) return SQLITE_OK;
        rows.problem = "it has no table of keys";
        return SQLITE_CORRUPT;
    }

    const std::string sql = theGames
                                ? (rows.hasChecksumColumn ? "SELECT name, value, checksum FROM keys"
                                                          : "SELECT name, value, NULL FROM keys")
                                : selectByPosition(rows.columns);
    sqlite3_stmt* select = nullptr;
    code = sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
    if (code != SQLITE_OK && !theGames) {
        rows.problem = "its table is not the game's";
        return SQLITE_CORRUPT;  // nothing in it can be read, but it is damage all the same
    }
    if (code != SQLITE_OK) return code;
    const bool firstFormat = theGames && rows.format < kChecksumFormat;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const int nameBytes = sqlite3_column_bytes(select, 0);
        const sqlite3_int64 value = sqlite3_column_int64(select, 1);
        if (!name) continue;
        std::string key(name, static_cast<size_t>(nameBytes));
        if (sqlite3_column_type(select, 1) != SQLITE_INTEGER ||
            value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation): once per bad row
            log().warning(kCategory, "ignoring saved key \"" + key + "\" in " + logFile +
                                         ": not a 32-bit integer");
            continue;
        }
        const auto stored = static_cast<std::int32_t>(value);
        if (sqlite3_column_type(select, 2) == SQLITE_NULL) {
            // Only the first format had rows without a checksum; later, a missing one is damage.
            if (!firstFormat) {
                rows.failedChecks.push_back(std::move(key));
                continue;
            }
            ++rows.uncheckedRows;
        } else if (sqlite3_column_int64(select, 2) != rowChecksum(key, stored)) {
            rows.failedChecks.push_back(std::move(key));
            continue;
        }
        rows.values[std::move(key)] = stored;
    }
    code = stepped == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
    sqlite3_finalize(select);
    // Damage that SQLite reports while reading rows is not salvaged: the rows read so far may
    // be all there was or only a part of it.
    rows.salvageable = code == SQLITE_OK;
    if (!theGames) {
        rows.problem = "its table is not the game's";
        return SQLITE_CORRUPT;
    }
    return code;
}

}  // namespace engine
