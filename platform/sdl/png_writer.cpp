/*
 * Turns a block of RGBA pixels into a PNG using nothing but the standard library. writePng sends
 * the signature and then the header, data and end chunks through ChunkWriter, which passes each
 * piece on to the stream and updates the running CRC. Pixel rows go through a local lambda that
 * cuts them into stored blocks and keeps the Adler-32. A chunk's length stands before its
 * contents, so the data chunk's size is worked out first and the bytes written afterwards must add
 * up to it.
 */
#include "platform/sdl/png_writer.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace platform {
namespace {

std::uint32_t crc32(const std::uint8_t* data, size_t size, std::uint32_t crc = 0xffffffffu) {
    // Built once, on the first call. Each entry is the effect of one byte on the register, so the
    // loop below takes a byte at a time instead of eight single bits.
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

// Writes bytes to the file, keeping a chunk's CRC and the zlib stream's Adler-32 as it goes, so
// that the picture is never copied whole.
class ChunkWriter {
  public:
    explicit ChunkWriter(std::ofstream& out) : m_out(out) {}
    void begin(const char* type, std::uint32_t length) {
        put32(length);
        // Reset after the length and before the type, because put32 has just fed the length to the
        // CRC and a PNG chunk's CRC covers only its type and data.
        m_crc = 0xffffffffu;
        bytes(reinterpret_cast<const std::uint8_t*>(type), 4);
    }
    // crc32 returns the register without the final inversion, so that calls can be chained; the
    // inversion happens here, once a chunk.
    void end() { put32(m_crc ^ 0xffffffffu); }
    void bytes(const std::uint8_t* data, size_t size) {
        m_crc = crc32(data, size, m_crc);
        m_out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    void put32(std::uint32_t v) {
        const std::uint8_t be[4] = {
            static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
        m_crc = crc32(be, 4, m_crc);
        m_out.write(reinterpret_cast<const char*>(be), 4);
    }

  private:
    std::ofstream& m_out;
    std::uint32_t m_crc = 0xffffffffu;
};

constexpr size_t kStoredBlock = 65535;  // the most a stored deflate block holds

}  // namespace

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return false;
    }
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.write(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
    ChunkWriter png(out);
    png.begin("IHDR", 13);
    png.put32(static_cast<std::uint32_t>(width));
    png.put32(static_cast<std::uint32_t>(height));
    static constexpr std::uint8_t kFormat[] = {8, 6, 0, 0, 0};  // 8-bit RGBA, no interlace
    png.bytes(kFormat, sizeof kFormat);
    png.end();

    // The image data: each row a filter byte (0, none) and its pixels, in stored deflate blocks
    // of a zlib stream, written a row at a time.
    const size_t stride = static_cast<size_t>(width) * 4;
    const size_t raw = (stride + 1) * static_cast<size_t>(height);
    // Rounded up. A 200 x 200 picture has rows of 801 bytes, 160200 in all, which takes 3 blocks;
    // the chunk is then 2 + 15 + 160200 + 4 = 160221 bytes long.
    const size_t blocks = (raw + kStoredBlock - 1) / kStoredBlock;
    png.begin("IDAT", static_cast<std::uint32_t>(2 + blocks * 5 + raw + 4));
    static constexpr std::uint8_t kZlibHeader[] = {0x78, 0x01};
    png.bytes(kZlibHeader, sizeof kZlibHeader);
    std::uint32_t a = 1, b = 0;
    size_t written = 0;
    size_t blockLeft = 0;
    const auto data = [&](const std::uint8_t* bytes, size_t size) {
        while (size > 0) {
            if (blockLeft == 0) {
                blockLeft = std::min(kStoredBlock, raw - written);
                const std::uint8_t header[5] = {
                    static_cast<std::uint8_t>(written + blockLeft >= raw ? 1 : 0),
                    static_cast<std::uint8_t>(blockLeft & 0xff),
                    static_cast<std::uint8_t>(blockLeft >> 8),
                    static_cast<std::uint8_t>(~blockLeft & 0xff),
                    static_cast<std::uint8_t>((~blockLeft >> 8) & 0xff)};
                png.bytes(header, sizeof header);
            }
            const size_t take = std::min(size, blockLeft);
            for (size_t i = 0; i < take; ++i) {
                // Reducing at every byte keeps both sums below 65521, so the two fit side by side
                // in 32 bits.
                a = (a + bytes[i]) % 65521;
                b = (b + a) % 65521;
            }
            png.bytes(bytes, take);
            bytes += take;
            size -= take;
            blockLeft -= take;
            written += take;
        }
    };
    for (int y = 0; y < height; ++y) {
        static constexpr std::uint8_t kNoFilter = 0;
        data(&kNoFilter, 1);
        data(rgba.data() + static_cast<size_t>(y) * stride, stride);
    }
    // Must come before end(), since the checksum is part of the data chunk and counts in its CRC.
    png.put32((b << 16) | a);
    png.end();
    png.begin("IEND", 0);
    png.end();
    return static_cast<bool>(out);
}

}  // namespace platform
