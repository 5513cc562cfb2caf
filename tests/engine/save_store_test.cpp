/*
 * Exercises the save store end to end: a test writes keys through one store, then opens the same
 * folder again and compares what the second store reads with what should have reached the disk.
 * The fixture gives each test its own temporary folder, and the log is read from a mark taken
 * beforehand, so that warnings can be counted. Trouble comes from three sources: faults injected
 * through SaveStoreFaults, real file changes such as permissions, links and altered bytes, and
 * child processes killed while a store is open. Tests built on a table of cases empty the data
 * folder at the start of each round, because SetUp runs once per test and not once per case. The
 * last tests cover the choice of data folder from the environment, batches and commit
 * announcements.
 */
#include "engine/storage/save_store.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;

// Holds the paths of one test. Nothing is opened here, because many tests must prepare the folder
// or damage the file before the first open.
class SaveStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/curbside-store-XXXXXX";
        // mkdtemp replaces the X characters in the buffer itself, so the pattern has to be a
        // writable array and not a pointer to a literal.
        root = mkdtemp(pattern);
        // The path is only composed here. The folder does not exist yet, so a test that opens a
        // store directly also makes the store create it.
        dir = root / "data";
    }
    void TearDown() override {
        ::chmod(dir.c_str(), S_IRWXU);
        // Some tests take away write permission on the data folder, and its entries cannot be
        // deleted until the owner has it back, so the mode is restored before this line. In tests
        // that never create the folder that call fails without effect.
        fs::remove_all(root);
    }
    /// A fresh store holding "Old" = 1, whose disk then refuses every write.
    std::unique_ptr<engine::SaveStore> storeOnAFullDisk() {
        auto store = engine::SaveStore::open(dir);
        // This write must come before the faults are set, so that "Old" is on the disk and later
        // changes can be told apart from it.
        store->setInt("Old", 1);
        engine::SaveStoreFaults faults;
        faults.writesRefused = true;
        store->simulateFaults(faults);
        return store;
    }
    // The mark is a sequence number taken with lastSequence() before the action under test. Text
    // logged earlier, by another test or another round of a loop, is therefore not found.
    bool loggedSince(std::uint64_t mark, const std::string& text) {
        return timesLoggedSince(mark, text) > 0;
    }
    // Counts lines, not occurrences: a message containing the text twice adds one. Tests use the
    // exact count to show that a warning is not repeated for each failing write.
    int timesLoggedSince(std::uint64_t mark, const std::string& text) {
        int times = 0;
        for (const auto& line : engine::log().linesAfter(mark)) {
            times += line.message.find(text) != std::string::npos ? 1 : 0;
        }
        return times;
    }
    // Looks at the folder's direct entries, without descending. The folder must exist, since
    // directory_iterator throws otherwise.
    int filesStartingWith(const fs::path& folder, const std::string& prefix) {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            count += entry.path().filename().string().starts_with(prefix) ? 1 : 0;
        }
        return count;
    }
    // Leaves a closed, intact save behind: the store is destroyed on return, so a caller may alter
    // the file's bytes right away. The ASSERT macro requires a void function and leaves only this
    // helper, not the calling test.
    void savePlayer() {
        auto store = engine::SaveStore::open(dir);
        ASSERT_TRUE(store->isPersistent());
        store->setInt("Coins", 777);
        store->setInt("Level", 4);
    }
    fs::path root;
    fs::path dir;
};

TEST_F(SaveStoreTest, WritesSurviveReopeningAndKeysAreCaseSensitive) {
    {
        // The inner scope closes this store before the second one opens, so the values read below
        // come from the file and not from memory.
        auto store = engine::SaveStore::open(dir);
        ASSERT_TRUE(store->isPersistent());
        store->setInt("TotalScore", 400);
        store->setInt("totalscore", 7);
        store->setInt("Min", std::numeric_limits<std::int32_t>::min());
        store->setInt("Max", std::numeric_limits<std::int32_t>::max());
        store->setInt("Gone", 1);
        store->deleteKey("Gone");
        // Deleting a key that was never stored has to pass quietly and leave the other keys alone.
        store->deleteKey("NeverThere");
    }
    auto store = engine::SaveStore::open(dir);
    EXPECT_EQ(store->getInt("TotalScore"), 400);
    EXPECT_EQ(store->getInt("totalscore"), 7);
    EXPECT_EQ(store->getInt("Min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->getInt("Max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(store->hasKey("Gone"));
    EXPECT_EQ(store->getInt("Absent"), 0);
    // An absent key yields 0 unless the caller names a fallback, here -1.
    EXPECT_EQ(store->getInt("Absent", -1), -1);

    store->deleteAll();
    EXPECT_TRUE(store->all().empty());
    // The first store is still open here, so the deletion must already be in the file and not wait
    // for closing.
    EXPECT_TRUE(engine::SaveStore::open(dir)->all().empty());
}

TEST_F(SaveStoreTest, DataFolderAndFileAreOwnerOnly) {
    auto store = engine::SaveStore::open(dir / "nested");
    store->setInt("a", 1);
    struct stat info {};
    ASSERT_EQ(::stat((dir / "nested").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((dir / "nested" / "save.db").c_str(), &info), 0);
    // Masking with 0077 looks at the group and other bits alone, while the folder above is
    // compared on all nine bits.
    EXPECT_EQ(info.st_mode & 0077, 0u);
}

TEST_F(SaveStoreTest, DamagedFileIsMovedAsideAndTheGameStartsFresh) {
    fs::create_directories(dir);
    {
        std::ofstream garbage(dir / "save.db", std::ios::binary);
        // The fixed seed makes the generator produce the same 8192 bytes on each run, so a failure
        // can be repeated.
        std::mt19937 bytes(42);
        for (int i = 0; i < 8192; ++i) garbage.put(static_cast<char>(bytes()));
    }
    // Taken before opening, because the warning about the damage is logged during open().
    const auto mark = engine::log().lastSequence();
    auto store = engine::SaveStore::open(dir);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->all().empty());
    EXPECT_TRUE(loggedSince(mark, "damaged"));
    // A fresh file that merely opens would not be enough: this write and the second open show that
    // the replacement takes and keeps data.
    store->setInt("Level", 3);
    EXPECT_EQ(engine::SaveStore::open(dir)->getInt("Level"), 3);

    int asideFiles = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        asideFiles += entry.path().filename().string().starts_with("save.db.damaged-") ? 1 : 0;
    }
    EXPECT_EQ(asideFiles, 1);
}

TEST_F(SaveStoreTest, UnwritableFolderKeepsTheGameRunningOnMemory) {
    // Permission bits do not stop root, so the folder would stay writable and the expectation of a
    // memory-only store would fail.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    fs::create_directories(dir);
    ::chmod(dir.c_str(), S_IRUSR | S_IXUSR);
    const auto mark = engine::log().lastSequence();
    // The folder may be listed and entered but takes no new files. There is no save in it to read
    // either, so the store falls back to memory, unlike the read-only case where a save already
    // exists.
    auto store = engine::SaveStore::open(dir);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(loggedSince(mark, "memory only"));
    store->setInt("Coins", 5);
    EXPECT_EQ(store->getInt("Coins"), 5);
}

TEST_F(SaveStoreTest, FolderThatIsAFileKeepsTheGameRunningOnMemory) {
    fs::create_directories(root);
    // The temporary stream closes at the end of the statement, leaving a regular file. No folder
    // can be made beneath a file, whatever the permissions, so this case also holds for root.
    std::ofstream(root / "blocker") << "not a folder";
    auto store = engine::SaveStore::open(root / "blocker" / "data");
    EXPECT_FALSE(store->isPersistent());
    store->setInt("Coins", 5);
    EXPECT_EQ(store->getInt("Coins"), 5);
}

// The child sends one byte through the pipe after each setInt has returned, and the parent kills
// it once it has counted them. SIGKILL cannot be caught, so no destructor gets to save anything:
// what the parent then reads was written by the calls themselves.
TEST_F(SaveStoreTest, AcknowledgedWritesSurviveTheProcessBeingKilled) {
    constexpr int kWrites = 300;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        auto store = engine::SaveStore::open(dir);
        for (int i = 0; i < kWrites; ++i) {
            store->setInt("key" + std::to_string(i), i * 7);
            const char ack = 'w';
            // _exit ends the child without running the exit handlers and test teardown it
            // inherited from the parent through fork.
            if (::write(pipeFds[1], &ack, 1) != 1) ::_exit(3);
        }
        // pause returns after a handled signal, hence the loop. The child must not fall through,
        // or it would run the rest of the test as a second copy.
        for (;;) ::pause();  // wait to be killed with the file still open
    }
    ::close(pipeFds[1]);
    // The parent has closed its own write end by now. If the child dies early, read then reports
    // end of file and the count falls short; with that end open the loop would block for good.
    int acknowledged = 0;
    char ack = 0;
    while (acknowledged < kWrites && ::read(pipeFds[0], &ack, 1) == 1) ++acknowledged;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(pipeFds[0]);

    // The child has been killed and reaped at this point, so nothing else holds the file when it
    // is reopened.
    ASSERT_EQ(acknowledged, kWrites);
    auto store = engine::SaveStore::open(dir);
    for (int i = 0; i < kWrites; ++i) {
        // The fallback of -1 matters for key0, whose value is 0 * 7 = 0: with the default fallback
        // of 0 a lost key0 would look like a saved one.
        EXPECT_EQ(store->getInt("key" + std::to_string(i), -1), i * 7) << i;
    }
}

// Stream buffer iterators copy the raw bytes, whitespace included. A file that cannot be opened
// gives an empty string.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The unnamed stream is flushed and closed at the end of the
// statement, so the next open sees the new bytes.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Returns a copy sorted by key that can be compared with the expected maps. It has to be a copy,
// because callers often pass a temporary store that is gone when the statement ends.
std::map<std::string, std::int32_t> valuesOf(const engine::SaveStore& store) {
    return {store.all().begin(), store.all().end()};
}

// Follows symbolic links and drops the bits above 0777. A missing file gives 0, which fails a
// comparison with a mode such as 0600 instead of passing unnoticed.
mode_t modeOf(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST_F(SaveStoreTest, ReadableSaveThatCannotBeWrittenLoadsReadOnlyAndKeepsChangesInMemory) {
    savePlayer();
    const auto mark = engine::log().lastSequence();
    {
        engine::SaveStoreFaults faults;
        faults.cannotOpenForWriting = true;
        // The fault is handed to open() because it concerns opening itself; simulateFaults needs a
        // store that is already open and would come too late.
        auto store = engine::SaveStore::open(dir, faults);
        EXPECT_EQ(store->getInt("Coins"), 777);
        EXPECT_EQ(store->getInt("Level"), 4);
        EXPECT_TRUE(store->isReadOnly());
        EXPECT_FALSE(store->isPersistent());
        store->setInt("Coins", 800);
        store->setInt("Level", 5);
        EXPECT_EQ(store->getInt("Coins"), 800);
        // Opening and two refused changes together produce a single line.
        EXPECT_EQ(timesLoggedSince(mark, "read-only"), 1);
    }
    auto store = engine::SaveStore::open(dir);
    // The 800 and the 5 lived in the first store's memory, so the file still holds what savePlayer
    // wrote.
    EXPECT_EQ(store->getInt("Coins"), 777);
    EXPECT_FALSE(store->isReadOnly());
}

// Reaches the read-only state through real folder permissions instead of an injected fault. The
// save is written first, while the folder still allows it.
TEST_F(SaveStoreTest, ReadableSaveInAFolderThatCannotBeWrittenLoadsReadOnly) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    savePlayer();
    ::chmod(dir.c_str(), S_IRUSR | S_IXUSR);
    auto store = engine::SaveStore::open(dir);
    EXPECT_TRUE(store->isReadOnly());
    EXPECT_EQ(store->getInt("Coins"), 777);
    EXPECT_EQ(store->getInt("Level"), 4);
}

struct RefusedWritesCase {
    const char* name;
    /// What the game does while the disk refuses writes.
    std::function<void(engine::SaveStore&)> whileRefused;
    /// Whether a write after the disk recovers saves them (else closing the store does).
    bool writeAfterRecovery;
    // The complete content of the file after reopening, so a stray key fails the case as much as a
    // missing one.
    std::map<std::string, std::int32_t> expected;
};

// Each round writes "Old" = 1, makes the disk refuse, applies the changes, and lets the disk
// recover. In the first case "Coins", "Level" and the deletion of "Old" are pending until setting
// "Later" carries them along, which leaves three keys. In the second no write follows, so closing
// the store has to save "Coins". In the third the order counts: "Level" is set after the deletion
// of everything and must survive it.
TEST_F(SaveStoreTest, ChangesTheDiskRefusedAreSavedOnceItTakesWritesAgain) {
    const RefusedWritesCase cases[] = {
        {"sets and deletes, then a later write",
         [](engine::SaveStore& store) {
             store.setInt("Coins", 777);
             store.setInt("Level", 4);
             store.deleteKey("Old");
         },
         true,
         {{"Coins", 777}, {"Level", 4}, {"Later", 1}}},
        {"sets, then closing",
         [](engine::SaveStore& store) { store.setInt("Coins", 777); },
         false,
         {{"Coins", 777}, {"Old", 1}}},
        {"delete all, then a set",
         [](engine::SaveStore& store) {
             store.deleteAll();
             store.setInt("Level", 4);
         },
         true,
         {{"Level", 4}, {"Later", 1}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::remove_all(dir);
        const auto mark = engine::log().lastSequence();
        {
            auto store = storeOnAFullDisk();
            testCase.whileRefused(*store);
            EXPECT_GT(store->unsavedChanges(), 0u);
            // Several writes may be refused in a round, but the warning appears once.
            EXPECT_EQ(timesLoggedSince(mark, "could not save"), 1);
            // Another reader of the file sees none of it yet.
            EXPECT_EQ(valuesOf(*engine::SaveStore::open(dir)),
                      (std::map<std::string, std::int32_t>{{"Old", 1}}));

            // Default faults switch the refusal off. The pending changes remain in the store until
            // the next write or its closing.
            store->simulateFaults({});
            if (testCase.writeAfterRecovery) {
                store->setInt("Later", 1);
                EXPECT_EQ(store->unsavedChanges(), 0u);
                EXPECT_TRUE(loggedSince(mark, "takes writes again"));
            }
        }
        // Checked after the scope ends, since a loss would be reported when the store closes.
        EXPECT_FALSE(loggedSince(mark, "lost"));
        const auto reopened = engine::SaveStore::open(dir);
        EXPECT_EQ(valuesOf(*reopened), testCase.expected);
    }
}

struct LostAtClosingCase {
    const char* name;
    std::function<void(engine::SaveStore&)> whileRefused;
    /// The warning as the store closes with the disk still refusing.
    const char* lost;
};

// Pending changes are counted per key, not per call. The first case makes four calls, but "Coins"
// goes from 777 to 778 and counts once with its last value, which gives 3 changes. Deleting
// everything counts as one change, however many keys it removes.
TEST_F(SaveStoreTest, ChangesTheDiskStillRefusesAtClosingAreNamedAsLost) {
    const LostAtClosingCase cases[] = {
        {"sets and a delete",
         [](engine::SaveStore& store) {
             store.setInt("Coins", 777);
             store.setInt("Level", 4);
             store.setInt("Coins", 778);
             store.deleteKey("Old");
         },
         "lost 3 changes: \"Coins\" = 778, \"Level\" = 4, \"Old\" deleted"},
        {"delete all, then a set",
         [](engine::SaveStore& store) {
             store.deleteAll();
             store.setInt("Level", 4);
         },
         "lost 2 changes: every key deleted, \"Level\" = 4"},
        {"keys set at once",
         [](engine::SaveStore& store) {
             store.setInts({{"car1", 1}});
         },
         "lost 1 change: \"car1\" = 1"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::remove_all(dir);
        const auto mark = engine::log().lastSequence();
        {
            auto store = storeOnAFullDisk();
            testCase.whileRefused(*store);
            EXPECT_FALSE(loggedSince(mark, "lost")) << "nothing is lost while the game runs";
        }
        // The store has just made its final attempt in its destructor, so the warning can be
        // looked for only from here on.
        EXPECT_EQ(timesLoggedSince(mark, testCase.lost), 1);
        EXPECT_EQ(timesLoggedSince(mark, "could not save"), 2) << "at the first, and at closing";
        EXPECT_EQ(valuesOf(*engine::SaveStore::open(dir)),
                  (std::map<std::string, std::int32_t>{{"Old", 1}}));
    }
}

// Neither the save nor its write-ahead log may be reached through a link. The store must fall back
// to memory and leave the link's target as it was, in content and in mode.
TEST_F(SaveStoreTest, SaveThatIsASymbolicLinkIsNotFollowed) {
    // Another program's database outside the data folder, readable by others.
    const fs::path other = root / "other";
    {
        auto store = engine::SaveStore::open(other);
        store->setInt("NotTheGames", 1);
    }
    const fs::path victim = other / "save.db";
    ::chmod(victim.c_str(), 0644);
    // The mode is set to 0644 first because the store narrows its own files to 0600: had it
    // followed the link, the mode would show it even if the bytes did not.
    const std::string before = readBytes(victim);

    for (const char* linked : {"save.db", "save.db-wal"}) {
        SCOPED_TRACE(linked);
        fs::remove_all(dir);
        // For the log the main file has to be a genuine save, so that the link is the one thing
        // wrong. For save.db itself the name must be free, or creating the link would fail.
        if (std::string(linked) != "save.db") savePlayer();
        fs::create_directories(dir);
        fs::create_symlink(victim, dir / linked);
        const auto mark = engine::log().lastSequence();
        auto store = engine::SaveStore::open(dir);
        store->setInt("Coins", 5);
        EXPECT_FALSE(store->isPersistent());
        EXPECT_TRUE(loggedSince(mark, "symbolic link"));
        EXPECT_EQ(store->getInt("Coins"), 5);
        // Closes the store before the target is compared, so that anything written at closing
        // would be noticed too.
        store.reset();
        EXPECT_EQ(modeOf(victim), 0644u);
        EXPECT_EQ(readBytes(victim), before);
        EXPECT_TRUE(fs::is_symlink(dir / linked));
    }
}

// The damage function gets the path of a save that no store has open. The kept map lists the
// values that must still be there afterwards; empty means a fresh start.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& file)> damage;
    std::map<std::string, std::int32_t> kept;
};

// Edits the save as raw bytes, with no regard for its structure. Callers pass a replacement as
// long as the original, so that the positions SQLite relies on stay valid and just the intended
// bytes differ.
void replaceEverywhere(const fs::path& file, const std::string& from, const std::string& to) {
    std::string bytes = readBytes(file);
    int replaced = 0;
    // Continues one byte after the last match, so the loop ends even if the replacement contains
    // the searched text.
    for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1)) {
        bytes.replace(at, from.size(), to);
        ++replaced;
    }
    // Without a match the test would go on with an undamaged file. The assertion leaves before the
    // file is rewritten and records the failure.
    ASSERT_GT(replaced, 0) << "no " << from << " in the save";
    writeBytes(file, bytes);
}

// The changed value reads as 3 * 256 + 10 = 778, a perfectly plausible number, so the file's
// structure cannot reveal it; that row is dropped and "Level" stays. With "Level" renamed to
// "Lever", neither name may appear. A renamed column leaves both rows recoverable, while a renamed
// table leaves nothing to recover.
TEST_F(SaveStoreTest, DamageIsFoundMovedAsideAndNeverChangesAValue) {
    // 777 is stored as the two bytes 03 09 right after the key, 4 as one byte.
    const DamageCase cases[] = {
        {"truncated to nothing", [](const fs::path& file) { fs::resize_file(file, 0); }, {}},
        {"truncated to one byte", [](const fs::path& file) { fs::resize_file(file, 1); }, {}},
        {"header overwritten",
         [](const fs::path& file) {
             std::string bytes = readBytes(file);
             bytes.replace(0, 6, "SAVE!!");
             writeBytes(file, bytes);
         },
         {}},
        {"a value changed",
         [](const fs::path& file) {
             replaceEverywhere(file, std::string("Coins\x03\x09", 7),
                               std::string("Coins\x03\x0a", 7));
         },
         {{"Level", 4}}},
        {"a key renamed",
         [](const fs::path& file) {
             replaceEverywhere(file, std::string("Level\x04", 6), std::string("Lever\x04", 6));
         },
         {{"Coins", 777}}},

        // One byte of the table's definition: SQLite still takes the file, the game cannot.
        {"the key column renamed",
         [](const fs::path& file) { replaceEverywhere(file, "name TEXT", "nbme TEXT"); },
         {{"Coins", 777}, {"Level", 4}}},
        {"the value column renamed",
         [](const fs::path& file) { replaceEverywhere(file, "value INTEGER", "valuf INTEGER"); },
         {{"Coins", 777}, {"Level", 4}}},
        {"the key column without a name",
         [](const fs::path& file) { replaceEverywhere(file, "name TEXT", "\"\"   TEXT"); },
         {{"Coins", 777}, {"Level", 4}}},
        {"the table renamed",
         [](const fs::path& file) { replaceEverywhere(file, "keys", "kezs"); },
         {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::remove_all(dir);
        savePlayer();
        testCase.damage(dir / "save.db");
        const auto mark = engine::log().lastSequence();
        {
            auto store = engine::SaveStore::open(dir);
            EXPECT_TRUE(store->isPersistent());
            EXPECT_EQ(valuesOf(*store), testCase.kept);
            EXPECT_EQ(timesLoggedSince(mark, "damaged"), 1);
            EXPECT_EQ(filesStartingWith(dir, "save.db.damaged-"), 1);
        }
        // The second open shows that the kept values went into the new file and were not merely
        // held in memory.
        const auto reopened = engine::SaveStore::open(dir);
        EXPECT_EQ(valuesOf(*reopened), testCase.kept);
    }
}

TEST_F(SaveStoreTest, SaveOfTheFirstFormatLoadsAndGainsChecksums) {
    // The file as the first version of the game wrote it.
    fs::create_directories(dir);
    // Builds the file through SQLite directly, because the store would write its current format.
    // This table has a name and a value but no checksum.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE keys(name TEXT PRIMARY KEY NOT "
                           "NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                           "INSERT INTO keys VALUES('Coins', 777), ('Level', 4);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const auto mark = engine::log().lastSequence();
    {
        auto store = engine::SaveStore::open(dir);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(store->getInt("Coins"), 777);
        EXPECT_EQ(store->getInt("Level"), 4);
        EXPECT_TRUE(loggedSince(mark, "checksums"));
        // An old file without checksums must be upgraded, not mistaken for a damaged one.
        EXPECT_FALSE(loggedSince(mark, "damaged"));
    }
    // Now in the new format, a changed value is damage and no longer accepted.
    replaceEverywhere(dir / "save.db", std::string("Coins\x03\x09", 7),
                      std::string("Coins\x03\x0a", 7));
    auto store = engine::SaveStore::open(dir);
    // The upgrade gave the row a checksum, so turning 777 into 778 now costs the key, while
    // "Level" still matches its own.
    EXPECT_FALSE(store->hasKey("Coins"));
    EXPECT_EQ(store->getInt("Level"), 4);
}

TEST_F(SaveStoreTest, FilesAreOwnerOnlyFromTheStart) {
    fs::create_directories(dir);
    // With a mask of 0 the system removes no permission bits, so the modes seen below are the
    // store's own doing. The mask belongs to the whole process and is put back after the scope.
    const mode_t oldMask = ::umask(0);
    {
        auto store = engine::SaveStore::open(dir);
        store->setInt("Coins", 1);
        for (const char* name : {"save.db", "save.db-wal", "save.db-shm"}) {
            // SQLite's companion files come and go with the journal's state, so a mode is checked
            // only for those present.
            if (fs::exists(dir / name)) {
                EXPECT_EQ(modeOf(dir / name), 0600u) << name;
            }
        }
    }
    ::umask(oldMask);
    ::chmod((dir / "save.db").c_str(), 0644);
    auto store = engine::SaveStore::open(dir);
    // A save found with 0644 is narrowed when it is opened, not just when it is created.
    EXPECT_EQ(modeOf(dir / "save.db"), 0600u);
    EXPECT_EQ(store->getInt("Coins"), 1);
}

// Unlike modeOf, keeps the set-id and sticky bits: a folder of mode 01777 gives 01777 here and
// 0777 there.
mode_t fullModeOf(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The store may warn about a folder it did not create but must not change its mode. Its file is
// 0600 in each case, even where the folder is open to everyone.
TEST_F(SaveStoreTest, AnExistingDataFolderIsLeftAsItWas) {
    struct Case {
        mode_t mode;
        bool warned;  ///< open to other users
    };
    // A shared folder with its sticky bit, one others may read, and one that is private.
    for (const Case testCase : {Case{01777, true}, Case{0755, true}, Case{0700, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << std::oct << testCase.mode);
        fs::remove_all(dir);
        fs::create_directories(dir);
        ::chmod(dir.c_str(), testCase.mode);
        const auto mark = engine::log().lastSequence();
        auto store = engine::SaveStore::open(dir);
        store->setInt("Coins", 1);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(fullModeOf(dir), testCase.mode);
        EXPECT_EQ(modeOf(dir / "save.db"), 0600u);
        EXPECT_EQ(timesLoggedSince(mark, "is open to other users"), testCase.warned ? 1 : 0);
    }
}

// The mask 0200 is the hard case: it would turn 0700 into 0500, and the owner could then create
// nothing inside. Each folder on the way, not just the last, has to end up with 0700.
TEST_F(SaveStoreTest, AFolderTheGameCreatesIsOwnerOnlyWhateverTheUmask) {
    fs::create_directories(root);
    ::chmod(root.c_str(), 0755);
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0200}}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        fs::remove_all(dir);
        const mode_t oldMask = ::umask(mask);
        // The returned store is not kept, so it closes at once; only the folders it made matter
        // here.
        engine::SaveStore::open(dir / "a" / "b");
        ::umask(oldMask);
        EXPECT_EQ(fullModeOf(dir), 0700u);
        EXPECT_EQ(fullModeOf(dir / "a" / "b"), 0700u);
        // The root was set to 0755 beforehand because mkdtemp creates it as 0700, and an unwanted
        // tightening would not show.
        EXPECT_EQ(fullModeOf(root), 0755u) << "a folder that was there is not the game's";
    }
}

// What a purchase writes: the car it gives and the coins it takes.
void buyCarAtOnce(engine::SaveStore& store) {
    store.setInts({{"car1", 1}, {"TotalScore", 300}});
}
// Two separate writes, hence two commits, with the car first. The kill case below depends on this
// order.
void buyCarKeyByKey(engine::SaveStore& store) {
    store.setInt("car1", 1);
    store.setInt("TotalScore", 300);
}

struct KillCase {
    const char* name;
    std::function<void(engine::SaveStore&)> buy;
    int killAtCommit;  ///< the process dies just before this commit of the purchase; 0: after it
    std::map<std::string, std::int32_t> expected;
};

// Starting from 1500 coins, a purchase must leave either 1500 and no car or 300 and the car. A
// kill before commit 1 gives the former, a kill after the call returns the latter. Key by key,
// commit 1 has stored the car when the process dies before commit 2, which leaves the car with
// 1500 coins.
TEST_F(SaveStoreTest, KeysSetAtOnceSurviveAKillAllTogetherOrNotAtAll) {
    const std::map<std::string, std::int32_t> before{{"TotalScore", 1500}};
    const std::map<std::string, std::int32_t> bought{{"TotalScore", 300}, {"car1", 1}};
    const KillCase cases[] = {
        {"at once, killed before its commit", buyCarAtOnce, 1, before},
        {"at once, killed once it returned", buyCarAtOnce, 0, bought},
        // Why the purchase must not write key by key: a kill between the two leaves the car
        // given and the coins kept.
        {"key by key, killed before the second commit",
         buyCarKeyByKey,
         2,
         {{"TotalScore", 1500}, {"car1", 1}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::remove_all(dir);
        engine::SaveStore::open(dir)->setInt("TotalScore", 1500);
        // Declared outside the lambda so that returning from it does not destroy the store, since
        // closing could save what the kill is meant to interrupt.
        std::unique_ptr<engine::SaveStore> store;  // the child's, killed with it still open
        const auto run = testing_support::runChildUntilKilled([&] {
            store = engine::SaveStore::open(dir);
            testing_support::killAtCommit(*store, testCase.killAtCommit);
            testCase.buy(*store);
        });
        // The purchase returns only where no commit was chosen for the kill; otherwise the process
        // dies inside it.
        EXPECT_EQ(run.returned, testCase.killAtCommit == 0);
        EXPECT_TRUE(run.killed());
        EXPECT_EQ(valuesOf(*engine::SaveStore::open(dir)), testCase.expected);
    }
}

struct AtOnceCase {
    const char* name;
    // An initializer_list does not own its elements. They live as long as the table here because
    // it is initialised in place with braces; assigning a list to this member later would leave it
    // dangling.
    std::initializer_list<std::pair<std::string_view, std::int32_t>> values;
    int commits;  ///< transactions the write took
    std::map<std::string, std::int32_t> expected;
};

// The count covers one setInts call: 1 transaction however many keys change, and 0 when nothing
// does. For a key listed twice the last value wins, so "car1" ends as 0, which is a stored key and
// not an absent one.
TEST_F(SaveStoreTest, KeysSetAtOnceAreOneTransaction) {
    const AtOnceCase cases[] = {
        {"two new keys",
         {{"car1", 1}, {"TotalScore", 300}},
         1,
         {{"TotalScore", 300}, {"car1", 1}, {"Level", 2}}},
        {"a key listed twice keeps its last value",
         {{"car1", 1}, {"car1", 0}},
         1,
         {{"TotalScore", 1500}, {"car1", 0}, {"Level", 2}}},
        {"values stored as they are write nothing",
         {{"TotalScore", 1500}, {"Level", 2}},
         0,
         {{"TotalScore", 1500}, {"Level", 2}}},
        {"nothing at all", {}, 0, {{"TotalScore", 1500}, {"Level", 2}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::remove_all(dir);
        {
            auto store = engine::SaveStore::open(dir);
            store->setInts({{"TotalScore", 1500}, {"Level", 2}});
            int commits = 0;
            engine::SaveStoreFaults faults;
            // Installed after the starting values are written, so their commit is not counted.
            faults.beforeCommit = [&] { ++commits; };
            store->simulateFaults(faults);
            store->setInts(testCase.values);
            EXPECT_EQ(commits, testCase.commits);
            EXPECT_EQ(valuesOf(*store), testCase.expected);
        }
        EXPECT_EQ(valuesOf(*engine::SaveStore::open(dir)), testCase.expected);
    }
}

// Both keys stay pending as a pair, and the file keeps 1500 until the disk recovers. Setting
// "Later" then saves them along with itself.
TEST_F(SaveStoreTest, KeysSetAtOnceThatTheDiskRefusesAreKeptAndSavedTogetherLater) {
    auto store = engine::SaveStore::open(dir);
    store->setInt("TotalScore", 1500);
    engine::SaveStoreFaults faults;
    faults.writesRefused = true;
    store->simulateFaults(faults);
    store->setInts({{"car1", 1}, {"TotalScore", 300}});
    EXPECT_EQ(store->unsavedChanges(), 2u);
    EXPECT_EQ(valuesOf(*engine::SaveStore::open(dir)),
              (std::map<std::string, std::int32_t>{{"TotalScore", 1500}}));
    store->simulateFaults({});
    store->setInt("Later", 1);
    EXPECT_EQ(store->unsavedChanges(), 0u);
    EXPECT_EQ(
        valuesOf(*engine::SaveStore::open(dir)),
        (std::map<std::string, std::int32_t>{{"Later", 1}, {"TotalScore", 300}, {"car1", 1}}));
}

TEST(DataDirTest, MissingHomeIsNotCreatedButATemporaryFolderIsUsed) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because changing the environment may invalidate the pointers getenv
    // returned. Afterwards the old XDG pointer serves only to tell whether the variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";
    char pattern[] = "/tmp/curbside-home-XXXXXX";
    const fs::path base = mkdtemp(pattern);
    ::unsetenv("XDG_DATA_HOME");

    ::setenv("HOME", (base / "missing").c_str(), 1);
    const auto mark = engine::log().lastSequence();
    // XDG_DATA_HOME was removed first, as it would take precedence over HOME. With HOME naming a
    // missing folder, the choice must be an existing private folder, and the log must name it.
    const fs::path chosen = engine::chooseDataDir();
    EXPECT_FALSE(fs::exists(base / "missing"));
    EXPECT_TRUE(fs::is_directory(chosen));
    EXPECT_EQ(modeOf(chosen), 0700u);
    bool warned = false;
    for (const auto& line : engine::log().linesAfter(mark)) {
        warned = warned || line.message.find(chosen.string()) != std::string::npos;
    }
    EXPECT_TRUE(warned);
    // This folder lies outside the test's base folder, so removing the base would leave it behind.
    if (!chosen.empty()) fs::remove_all(chosen);

    ::setenv("HOME", base.c_str(), 1);
    EXPECT_EQ(engine::chooseDataDir(), base / ".local" / "share" / "curbside");

    fs::remove_all(base);
    ::setenv("HOME", savedHome.c_str(), 1);
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

// Compares paths only, so the folders named need not exist. An absolute XDG_DATA_HOME wins; a
// relative one is passed over in favour of HOME.
TEST(DataDirTest, FollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    EXPECT_EQ(engine::defaultDataDir(), fs::path("/srv/xdg/curbside"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/driver", 1);
    EXPECT_EQ(engine::defaultDataDir(), fs::path("/home/driver/.local/share/curbside"));
    if (oldXdg) {
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

// Writes inside a batch are visible to the same store at once but reach the file when the
// outermost batch is destroyed. Another store therefore reads 100 and no "Days" until the outer
// scope ends, then 300 and 2.
TEST_F(SaveStoreTest, ABatchReachesTheDiskWholeWhenItEnds) {
    auto store = engine::SaveStore::open(dir);
    store->setInt("TotalScore", 100);
    {
        engine::SaveStore::Batch together(*store);
        store->setInt("TotalScore", 300);
        {
            engine::SaveStore::Batch inner(*store);
            store->setInt("Days", 2);
        }
        store->deleteKey("gotit");
        EXPECT_EQ(store->getInt("TotalScore"), 300) << "reads see the batch at once";
        // A process killed now: what another run would find on the disk.
        auto killedHere = engine::SaveStore::open(dir);
        EXPECT_EQ(killedHere->getInt("TotalScore"), 100);
        EXPECT_FALSE(killedHere->hasKey("Days")) << "an inner batch waits for the outer one";
        // "TotalScore" and "Days" are pending. Deleting "gotit", which was never stored, adds
        // nothing to the count.
        EXPECT_EQ(store->unsavedChanges(), 2u);
    }
    EXPECT_EQ(store->unsavedChanges(), 0u);
    auto afterwards = engine::SaveStore::open(dir);
    EXPECT_EQ(afterwards->getInt("TotalScore"), 300);
    EXPECT_EQ(afterwards->getInt("Days"), 2);
}

// One commit means one announcement, whatever number of keys it carries. Setting "Old" to the 1 it
// already has writes nothing, and a refused write commits nothing, so both give 0.
TEST_F(SaveStoreTest, EveryWriteTheFileTookIsAnnouncedOnceAfterItsCommit) {
    struct Case {
        const char* name;
        std::function<void(engine::SaveStore&)> act;
        int announced;
    };
    const Case cases[] = {
        {"a set", [](engine::SaveStore& store) { store.setInt("Coins", 5); }, 1},
        {"the stored value again", [](engine::SaveStore& store) { store.setInt("Old", 1); }, 0},
        {"keys set at once",
         [](engine::SaveStore& store) {
             store.setInts({{"A", 1}, {"B", 2}});
         },
         1},
        {"a batch of three",
         [](engine::SaveStore& store) {
             // The batch ends as the lambda returns, so its single commit falls before the
             // announcements are counted.
             engine::SaveStore::Batch together(store);
             store.setInt("A", 1);
             store.deleteKey("Old");
             store.setInt("B", 2);
         },
         1},
        {"a write the disk refused",
         [](engine::SaveStore& store) {
             engine::SaveStoreFaults faults;
             faults.writesRefused = true;
             store.simulateFaults(faults);
             store.setInt("Coins", 5);
         },
         0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::remove_all(dir);
        auto store = engine::SaveStore::open(dir);
        store->setInt("Old", 1);
        int announced = 0;
        std::map<std::string, std::int32_t> onDisk;
        store->setAfterCommit([&] {
            ++announced;
            // Opens a second store from within the callback, which shows that the commit is
            // already visible to other readers at that moment.
            onDisk = valuesOf(*engine::SaveStore::open(dir));
        });
        testCase.act(*store);
        EXPECT_EQ(announced, testCase.announced);
        // Without an announcement the callback never filled the map, so there is nothing to
        // compare.
        if (announced > 0) {
            EXPECT_EQ(onDisk, valuesOf(*store)) << "the file holds the write when it is announced";
        }
    }
}

}  // namespace
