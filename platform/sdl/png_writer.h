#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

/// Writes 8-bit RGBA pixels, rows from the top, as a PNG file (stored deflate blocks: larger
/// than a compressed one, but no image library needed). Returns false when it cannot write.
bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba);

}  // namespace platform
