/*
 * Turns a packed table of defective pixels into a bitmap in two steps: HPCTableLength checks the
 * header and gives the length that Uncompress then takes as its limit.
 */
#include "core/hot_pixel_table.h"

#include <algorithm>
#include <array>

#include "platform/debug_log.h"

namespace oru {
namespace {

constexpr std::array<uint8_t, 4> kMagic = {'O', 'R', 'U', 'D'};
constexpr size_t kHeaderBytes = 8;
constexpr size_t kMaxTableBytes = 0x30000;
constexpr size_t kBlockBytes = 256;

}  // namespace

std::optional<size_t> HPCTableLength(std::span<const uint8_t> table) {
    constexpr const char* kName = "CCameraBase::ReadFromFLAHAndUnCompress";
    if (table.size() < kHeaderBytes || !std::ranges::equal(table.first(kMagic.size()), kMagic)) {
        DebugLog(kName, "Read SPI Flash get a HPC fail \n");
        return std::nullopt;
    }
    size_t length = 0;
    // The bytes 00 00 01 02 give 258.
    for (size_t i = kMagic.size(); i < kHeaderBytes; ++i) {
        length = length << 8 | table[i];
    }
    if (length > kMaxTableBytes) {
        DebugLog(kName, "LoadHPCTable: HPC data length too big\n");
        return std::nullopt;
    }
    DebugLog(kName, "LoadHPC: Compressed length: %d :\n", length);
    return length;
}

std::optional<std::vector<uint8_t>> Uncompress(std::span<const uint8_t> table, size_t packedLen,
                                               size_t bitmapBytes) {
    std::vector<uint8_t> bitmap(bitmapBytes);
    size_t block = 0;
    // The length counts from the start of the table, header included. The second condition ends
    // the loop when the stated length exceeds the bytes at hand, or a lone byte is left.
    for (size_t at = kHeaderBytes; at < packedLen && at + 1 < table.size(); at += 2) {
        const uint8_t ucPos = table[at];
        const uint8_t ucBits = table[at + 1];
        if (ucPos == 0 && ucBits == 0) {
            block += kBlockBytes;
            continue;
        }
        const size_t x = ucPos >> 4;
        const size_t y = ucPos & 0x0F;
        // In the second block the pair 0x21, 0x80 has x = 2 and y = 1, so its place is 256 + 16 +
        // 2 = 274.
        const size_t place = block + y * 16 + x;
        if (place >= bitmap.size()) {
            DebugLog("CCameraBase::Uncompress", "Uncompress over flow,block%d,x%d,y%d\n", block, x,
                     y);
            return std::nullopt;
        }
        bitmap[place] = ucBits;
    }
    return bitmap;
}

}  // namespace oru
