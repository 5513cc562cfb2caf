// How long one saved-integer write takes on a real file, and how long opening the save takes.
#include <filesystem>
#include <string>

#include "bench/stats.h"
#include "engine/core/log.h"
#include "engine/storage/save_store.h"

// Times three operations on a save in a fresh temporary folder: adding keys, overwriting one key,
// and opening the result. The writes come first because the opens read the file they leave behind.
// The folder is removed at the end, so runs do not build on each other.
int main() {
    engine::log().setEcho(false);
    char pattern[] = "/tmp/curbside-bench-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);

    constexpr int kWrites = 5000;
    std::vector<double> writes;
    std::vector<double> newKeys;
    {
        // The inner block destroys this store before the timed opens begin on the same folder.
        auto store = engine::SaveStore::open(dir);
        for (int i = 0; i < 50; ++i) {
            const auto start = bench::Clock::now();
            store->setInt("key" + std::to_string(i), i);
            newKeys.push_back(bench::microsecondsSince(start));
        }
        for (int i = 0; i < kWrites; ++i) {
            const auto start = bench::Clock::now();
            store->setInt("TotalScore", i);  // a changing value: every call reaches the file
            writes.push_back(bench::microsecondsSince(start));
        }
    }
    std::vector<double> opens;
    for (int i = 0; i < 20; ++i) {
        const auto start = bench::Clock::now();
        auto store = engine::SaveStore::open(dir);
        // Taken while the store is still alive, so closing it is not counted.
        opens.push_back(bench::microsecondsSince(start));
    }
    bench::printDistribution("setInt, existing key", writes);
    bench::printDistribution("setInt, new key", newKeys);
    bench::printDistribution("open save of 51 keys", opens);
    std::filesystem::remove_all(dir);
    return 0;
}
