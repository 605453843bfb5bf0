/*
 * Reads an 8-bit BMP whose size must match the sensor's exactly. Both headers are read in sequence
 * and checked before the pixel buffer is allocated, and the offset in the first header then leads
 * to the pixels. Each failure is logged and ends the read.
 */
#include "core/imaging/dark_file.h"

#include <array>
#include <cstdio>
#include <span>
#include <utility>

#include "platform/debug_log.h"

namespace oru {
namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;

// Where the fields lie in their header.
constexpr size_t kPixelOffsetAt = 10;
constexpr size_t kWidthAt = 4;
constexpr size_t kHeightAt = 8;
constexpr size_t kBitCountAt = 14;

// A short read is a failure too, since istream::read sets failbit when the file ends early.
bool Read(std::istream& file, std::span<uint8_t> bytes) {
    return !file.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes)).fail();
}

template <typename Number>
Number Field(std::span<const uint8_t> header, size_t at) {
    // Builds the number from its lowest byte up, whatever the processor's byte order: 36 04 00 00
    // gives 0x436, or 1078.
    uint32_t value = 0;
    for (size_t i = 0; i < sizeof(Number); ++i) {
        value |= uint32_t{header[at + i]} << 8 * i;
    }
    return static_cast<Number>(value);
}

template <typename... Args>
DarkFileResult Refuse(DarkFileResult result, std::string_view format, const Args&... args) {
    DebugLog("CCameraBase::LoadBMPFromFile", format, args...);
    return result;
}

}  // namespace

DarkFileResult ReadDarkFile(std::istream& file, int sensorWidth, int sensorHeight,
                            std::vector<uint8_t>& pixels) {
    using enum DarkFileResult;
    std::array<uint8_t, kFileHeaderBytes> header{};
    std::printf("bmpheader size=%d\n", kFileHeaderBytes);
    if (!Read(file, header)) {
        return Refuse(kBadFormat, "Read bmp header failed!\n");
    }
    if (header[0] != 'B' || header[1] != 'M') {
        return Refuse(kBadFormat, "bmp header err\n");
    }

    std::array<uint8_t, kInfoHeaderBytes> info{};
    std::printf("bmpinfo size=%d\n", kInfoHeaderBytes);
    if (!Read(file, info)) {
        return Refuse(kBadFormat, "Read bmp infomation failed!\n");
    }
    if (const auto width = Field<int32_t>(info, kWidthAt); width != sensorWidth) {
        return Refuse(kWrongSize, "bmp width err: iMaxWidth=%d Wbmp=%d\n", sensorWidth, width);
    }
    // The field is signed, and BMP gives rows stored from the top down a negative height, so such
    // a file is refused here.
    if (Field<int32_t>(info, kHeightAt) != sensorHeight) {
        return Refuse(kWrongSize, "bmp height err\n");
    }
    if (Field<uint16_t>(info, kBitCountAt) != 8) {
        return Refuse(kBadFormat, "bmp biBitCount err\n");
    }

    std::vector<uint8_t> data(static_cast<size_t>(sensorWidth) * sensorHeight);
    // A failed seek makes the read after it fail as well, so one check covers both.
    if (!Read(file.seekg(Field<uint32_t>(header, kPixelOffsetAt)), data)) {
        return Refuse(kWrongSize, "Read bmp data failed!\n");
    }
    pixels = std::move(data);
    return kLoaded;
}

}  // namespace oru
