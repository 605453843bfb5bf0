// Frame-timing arithmetic that the sensors share. It is single precision, and the order of the
// operations decides the last digit of what reaches the registers.
#pragma once

#include <cstdint>
#include <limits>

#include "core/imaging/frame_geometry.h"

namespace oru {

constexpr int kMaxLineClocks = 0xFFFF;
constexpr int kMaxFrameLines = 0xFFFFFF;
// A frame buffer's output rate is set in units of this bandwidth constant times one percent.
constexpr float kOutputRateUnit = 400'000;

template <typename Number>
constexpr float Single(Number number) {
    return static_cast<float>(number);
}

// Toward zero. What an int cannot hold becomes its nearest limit.
constexpr int Trunc(double number) {
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    return static_cast<int>(number >= kMax ? kMax : number > kMin ? number : kMin);
}

constexpr float LineTimeUs(int lineClocks, int clockKHz) {
    return Single(lineClocks) * 1000.0F / Single(clockKHz);
}

// From bytes to megabytes and back. Some sensors count a million at once, others a thousand twice;
// the last bit can differ.
constexpr float Megabytes(float bytes, bool byMillion = false) {
    return byMillion ? bytes / 1'000'000.0F : bytes / 1000.0F / 1000.0F;
}

constexpr float BytesOf(float megabytes, bool byMillion = false) {
    return byMillion ? megabytes * 1'000'000.0F : megabytes * 1000.0F * 1000.0F;
}

// In all of these, `usbRate` is the bandwidth percentage times a bandwidth constant, which makes it
// the data rate in tens of bytes per second.

constexpr float UsbBytesPerUs(int usbRate, bool byMillion = false) {
    return Megabytes(Single(usbRate) * 10.0F, byMillion);
}

constexpr float FramesPerSecond(float bytesPerSecond, const FrameGeometry& frame) {
    return bytesPerSecond / Single(frame.SampleBytes()) / Single(frame.WireHeight()) /
           Single(frame.WireWidth());
}

constexpr float UsbFrameRate(int usbRate, const FrameGeometry& frame) {
    return FramesPerSecond(Single(usbRate) * 10.0F, frame);
}

// The same with the frame's bytes as one divisor, which rounds differently in the last digit.
constexpr float UsbFrameRateOfFrameBytes(int usbRate, const FrameGeometry& frame) {
    return Single(int64_t{usbRate} * 10) / Single(frame.FrameBytes());
}

constexpr float MegabytesPerSecond(size_t frameBytes, float frameRate, bool byMillion = false) {
    return Megabytes(Single(frameBytes) * frameRate, byMillion);
}

// The line length at which a frame of `frameLines` lines comes at `frameRate`, before any limit.
constexpr int LineClocksFor(float frameRate, int frameLines, int clockKHz) {
    return Trunc(1'000'000.0F / frameRate / Single(frameLines) * Single(clockKHz) / 1000.0F);
}

// A frame's length, and the line in it at which the exposure starts.
struct Shutter {
    int frameLines;
    int startLine;
};

}  // namespace oru
