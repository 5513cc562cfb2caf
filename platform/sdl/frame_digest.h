#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace platform {

/// A running 64-bit digest (FNV-1a over 8-byte words) of what a frame draws: two frames with
/// equal digests draw the same picture, so the window can leave the last one on screen.
class FrameDigest {
  public:
    void addBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        size_t at = 0;
        for (; at + 8 <= size; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at, 8);
            mix(word);
        }
        if (at < size) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at, size - at);
            mix(word);
        }
    }
    template <class T>
    void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        addBytes(&value, sizeof(T));
    }
    template <class T>
    void addAll(const std::vector<T>& values) {
        add(values.size());
        if (!values.empty()) addBytes(values.data(), values.size() * sizeof(T));
    }
    std::uint64_t value() const { return m_value; }

  private:
    void mix(std::uint64_t word) {
        m_value ^= word;
        m_value *= 0x100000001b3ull;
        m_value ^= m_value >> 29;
    }

    std::uint64_t m_value = 0xcbf29ce484222325ull;
};

}  // namespace platform
