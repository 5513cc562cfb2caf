#include "engine/storage/save_store.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

#include <sqlite3.h>
#include <sys/stat.h>

#include "engine/core/device_clock.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kCategory = "storage";

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "curbside";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "curbside";
    }
    return std::filesystem::current_path() / "curbside-data";
}

bool ensurePrivateDirectory(const std::filesystem::path& dir) {
    std::error_code error;
    if (std::filesystem::is_directory(dir, error)) return true;
    if (dir.has_parent_path() && dir.parent_path() != dir &&
        !ensurePrivateDirectory(dir.parent_path())) {
        return false;
    }
    if (::mkdir(dir.c_str(), S_IRWXU) != 0 && !std::filesystem::is_directory(dir, error)) {
        return false;
    }
    return true;
}

SaveStore::SaveStore() = default;

SaveStore::~SaveStore() {
    closeFile();
}

std::unique_ptr<SaveStore> SaveStore::open(const std::filesystem::path& dataDir) {
    auto store = std::make_unique<SaveStore>();
    if (!ensurePrivateDirectory(dataDir)) {
        log().warning(kCategory, "cannot create data folder " + dataDir.string() +
                                     "; progress is kept in memory only");
        return store;
    }
    const auto file = dataDir / "save.db";
    if (store->openFile(file)) return store;

    if (!store->m_file.empty()) {
        // The file is there but is not a readable save: keep it for inspection, start fresh.
        const auto aside = file.string() + ".damaged-" + engine::fileNameTimestamp();
        std::error_code error;
        std::filesystem::rename(file, aside, error);
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::remove(file.string() + suffix, error);
        }
        log().warning(kCategory, "save file " + file.string() + " is damaged; moved to " + aside +
                                     " and starting fresh");
        store->m_values.clear();
        if (store->openFile(file)) return store;
    }
    log().warning(kCategory, "cannot write " + file.string() + "; progress is kept in memory only");
    store->m_values.clear();
    store->m_file.clear();
    return store;
}

bool SaveStore::openFile(const std::filesystem::path& file) {
    closeFile();
    int code =
        sqlite3_open_v2(file.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        closeFile();
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 2000);
    ::chmod(file.c_str(), S_IRUSR | S_IWUSR);

    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS keys(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"
        " WITHOUT ROWID;";
    code = sqlite3_exec(m_db, setup, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        // Remember the file only when it is damaged, so that open() moves it aside.
        if (isDamage(code)) m_file = file;
        closeFile();
        return false;
    }
    m_file = file;
    if (!loadAll()) {
        closeFile();
        return false;
    }
    const auto prepare = [&](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) ==
               SQLITE_OK;
    };
    if (!prepare("INSERT INTO keys(name, value) VALUES(?1, ?2)"
                 " ON CONFLICT(name) DO UPDATE SET value = excluded.value",
                 &m_upsert) ||
        !prepare("DELETE FROM keys WHERE name = ?1", &m_delete) ||
        !prepare("DELETE FROM keys", &m_deleteAll)) {
        m_file.clear();
        closeFile();
        return false;
    }
    return true;
}

bool SaveStore::loadAll() {
    // quick_check reads every page, so damage anywhere is found now rather than mid-game.
    sqlite3_stmt* check = nullptr;
    bool healthy =
        sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW &&
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!healthy) return false;

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT name, value FROM keys", -1, &select, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    m_values.clear();
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const int nameBytes = sqlite3_column_bytes(select, 0);
        const sqlite3_int64 value = sqlite3_column_int64(select, 1);
        if (!name) continue;
        std::string key(name, static_cast<size_t>(nameBytes));
        if (sqlite3_column_type(select, 1) != SQLITE_INTEGER ||
            value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            log().warning(kCategory, "ignoring saved key \"" + key + "\": not a 32-bit integer");
            continue;
        }
        m_values[std::move(key)] = static_cast<std::int32_t>(value);
    }
    sqlite3_finalize(select);
    return code == SQLITE_DONE;
}

void SaveStore::closeFile() {
    for (sqlite3_stmt** statement : {&m_upsert, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

bool SaveStore::execute(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
}

void SaveStore::writeFailed(const char* what) {
    // Keep playing on the in-memory values; say so once until a write succeeds again.
    if (m_writeWarned) return;
    m_writeWarned = true;
    log().warning(kCategory, std::string("could not save (") + what + "): " + sqlite3_errmsg(m_db));
}

bool SaveStore::hasKey(std::string_view key) const {
    return m_values.contains(key);
}

std::int32_t SaveStore::getInt(std::string_view key, std::int32_t fallback) const {
    auto found = m_values.find(key);
    return found == m_values.end() ? fallback : found->second;
}

void SaveStore::setInt(std::string_view key, std::int32_t value) {
    auto found = m_values.find(key);
    if (found != m_values.end() && found->second == value) return;  // already saved as is
    if (found == m_values.end()) {
        m_values.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
    if (!m_db) return;
    sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(m_upsert, 2, value);
    if (execute(m_upsert)) {
        m_writeWarned = false;
    } else {
        writeFailed("set");
    }
}

void SaveStore::deleteKey(std::string_view key) {
    auto found = m_values.find(key);
    if (found == m_values.end()) return;
    m_values.erase(found);
    if (!m_db) return;
    sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (!execute(m_delete)) writeFailed("delete");
}

void SaveStore::deleteAll() {
    m_values.clear();
    if (m_db && !execute(m_deleteAll)) writeFailed("delete all");
}

}  // namespace engine
