#include "engine/storage/save_store.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

class SaveStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/curbside-store-XXXXXX";
        root = mkdtemp(pattern);
        dir = root / "data";
    }
    void TearDown() override {
        ::chmod(dir.c_str(), S_IRWXU);
        fs::remove_all(root);
    }
    bool loggedSince(std::uint64_t mark, const std::string& text) {
        for (const auto& line : engine::log().linesAfter(mark)) {
            if (line.message.find(text) != std::string::npos) return true;
        }
        return false;
    }
    fs::path root;
    fs::path dir;
};

TEST_F(SaveStoreTest, WritesSurviveReopeningAndKeysAreCaseSensitive) {
    {
        auto store = engine::SaveStore::open(dir);
        ASSERT_TRUE(store->isPersistent());
        store->setInt("TotalScore", 400);
        store->setInt("totalscore", 7);
        store->setInt("Min", std::numeric_limits<std::int32_t>::min());
        store->setInt("Max", std::numeric_limits<std::int32_t>::max());
        store->setInt("Gone", 1);
        store->deleteKey("Gone");
        store->deleteKey("NeverThere");
    }
    auto store = engine::SaveStore::open(dir);
    EXPECT_EQ(store->getInt("TotalScore"), 400);
    EXPECT_EQ(store->getInt("totalscore"), 7);
    EXPECT_EQ(store->getInt("Min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->getInt("Max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(store->hasKey("Gone"));
    EXPECT_EQ(store->getInt("Absent"), 0);
    EXPECT_EQ(store->getInt("Absent", -1), -1);

    store->deleteAll();
    EXPECT_TRUE(store->all().empty());
    EXPECT_TRUE(engine::SaveStore::open(dir)->all().empty());
}

TEST_F(SaveStoreTest, DataFolderAndFileAreOwnerOnly) {
    auto store = engine::SaveStore::open(dir / "nested");
    store->setInt("a", 1);
    struct stat info {};
    ASSERT_EQ(::stat((dir / "nested").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((dir / "nested" / "save.db").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);
}

TEST_F(SaveStoreTest, DamagedFileIsMovedAsideAndTheGameStartsFresh) {
    fs::create_directories(dir);
    {
        std::ofstream garbage(dir / "save.db", std::ios::binary);
        std::mt19937 bytes(42);
        for (int i = 0; i < 8192; ++i) garbage.put(static_cast<char>(bytes()));
    }
    const auto mark = engine::log().lastSequence();
    auto store = engine::SaveStore::open(dir);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->all().empty());
    EXPECT_TRUE(loggedSince(mark, "damaged"));
    store->setInt("Level", 3);
    EXPECT_EQ(engine::SaveStore::open(dir)->getInt("Level"), 3);

    int asideFiles = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        asideFiles += entry.path().filename().string().starts_with("save.db.damaged-") ? 1 : 0;
    }
    EXPECT_EQ(asideFiles, 1);
}

TEST_F(SaveStoreTest, UnwritableFolderKeepsTheGameRunningOnMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    fs::create_directories(dir);
    ::chmod(dir.c_str(), S_IRUSR | S_IXUSR);
    const auto mark = engine::log().lastSequence();
    auto store = engine::SaveStore::open(dir);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(loggedSince(mark, "memory only"));
    store->setInt("Coins", 5);
    EXPECT_EQ(store->getInt("Coins"), 5);
}

TEST_F(SaveStoreTest, FolderThatIsAFileKeepsTheGameRunningOnMemory) {
    fs::create_directories(root);
    std::ofstream(root / "blocker") << "not a folder";
    auto store = engine::SaveStore::open(root / "blocker" / "data");
    EXPECT_FALSE(store->isPersistent());
    store->setInt("Coins", 5);
    EXPECT_EQ(store->getInt("Coins"), 5);
}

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
            if (::write(pipeFds[1], &ack, 1) != 1) ::_exit(3);
        }
        for (;;) ::pause();  // wait to be killed with the file still open
    }
    ::close(pipeFds[1]);
    int acknowledged = 0;
    char ack = 0;
    while (acknowledged < kWrites && ::read(pipeFds[0], &ack, 1) == 1) ++acknowledged;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(pipeFds[0]);

    ASSERT_EQ(acknowledged, kWrites);
    auto store = engine::SaveStore::open(dir);
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(store->getInt("key" + std::to_string(i), -1), i * 7) << i;
    }
}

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

}  // namespace
