#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/storage/save_store.h"

namespace game {

/// `value` + `delta`, held to the 32-bit range instead of overflowing it. Saved numbers are
/// 32-bit, and a hand-edited or long-played save can sit at either end of the range: every raise
/// or lowering of a saved number (or of a copy of one) goes through here.
std::int32_t saturatingAdd(std::int32_t value, std::int64_t delta);

/// The game's view of its saved state: the five operations on the engine's store, plus the
/// one way the game raises a number.
class SavedState {
  public:
    explicit SavedState(engine::SaveStore& store) : m_store(store) {}
    /// The saved state of the world's run.
    static SavedState of(const engine::World& world);

    bool hasKey(std::string_view key) const { return m_store.hasKey(key); }
    /// 0 when absent.
    std::int32_t getInt(std::string_view key) const { return m_store.getInt(key); }
    void setInt(std::string_view key, std::int32_t value) { m_store.setInt(key, value); }
    /// Several keys as one change, all saved or none (SaveStore::setInts).
    void setInts(std::initializer_list<std::pair<std::string_view, std::int32_t>> values) {
        m_store.setInts(values);
    }
    void deleteKey(std::string_view key) { m_store.deleteKey(key); }
    void deleteAll() { m_store.deleteAll(); }

    /// Writes made while the returned batch lives reach the disk together when it ends (see
    /// engine::SaveStore::Batch): `auto together = saved.batch();`.
    [[nodiscard]] engine::SaveStore::Batch batch() { return engine::SaveStore::Batch(m_store); }

    /// Reads the key (0 when absent), adds `delta` (saturatingAdd) and writes the sum back;
    /// returns it.
    std::int32_t addInt(std::string_view key, std::int64_t delta);
    /// "car" + index: whether the vehicle with that garage index is owned (index 0 always is).
    bool ownsCar(int index) const;
    static std::string carKey(int index) { return "car" + std::to_string(index); }

  private:
    engine::SaveStore& m_store;
};

}  // namespace game
