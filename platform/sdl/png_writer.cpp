/*
 * Encodes an RGBA image wholly in memory and writes it out in one go. The rows are prefixed with a
 * filter byte, wrapped in a zlib stream of uncompressed blocks, and framed as the three chunks a
 * minimal PNG needs, each with its own length and checksum.
 */
#include "platform/sdl/png_writer.h"

#include <array>
#include <fstream>

namespace platform {
namespace {

// Returns the running value without the final inversion, which chunk() applies.
std::uint32_t crc32(const std::uint8_t* data, size_t size, std::uint32_t crc = 0xffffffffu) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

// Most significant byte first, as PNG and the zlib trailer require: 0x00000102 becomes 0, 0, 1, 2.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& body) {
    put32(out, static_cast<std::uint32_t>(body.size()));
    // The checksum covers the type and the body but not the length, so its start is noted after
    // the length is written.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(out.data() + start, out.size() - start) ^ 0xffffffffu);
}

}  // namespace

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return false;
    }
    std::vector<std::uint8_t> raw;  // each row: filter type 0, then the pixels
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + static_cast<long>(static_cast<size_t>(y) * stride),
                   rgba.begin() + static_cast<long>(static_cast<size_t>(y + 1) * stride));
    }
    std::vector<std::uint8_t> z{0x78, 0x01};
    // Adler-32 of the uncompressed rows: both sums are reduced at each byte, so they stay below
    // 65521 and fit the 16-bit halves joined below.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length has 16 bits, so the data is cut at 65535 bytes. A 100 by 200 image
    // has 200 * 401 = 80200 raw bytes and takes blocks of 65535 and 14665.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t length = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + length >= raw.size();
        // The low bit marks the final block; a decoder stops there and reads the checksum next.
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(length & 0xff));
        z.push_back(static_cast<std::uint8_t>(length >> 8));
        // The length is repeated inverted, low byte first: 14665 is 0x3949, so the four bytes are
        // 49 39 B6 C6.
        z.push_back(static_cast<std::uint8_t>(~length & 0xff));
        z.push_back(static_cast<std::uint8_t>((~length >> 8) & 0xff));
        z.insert(z.end(), raw.begin() + static_cast<long>(at),
                 raw.begin() + static_cast<long>(at + length));
        at += length;
        if (last) break;
    }
    put32(z, (b << 16) | a);

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace platform
