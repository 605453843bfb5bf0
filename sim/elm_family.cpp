/*
 * Works out from the registers whether a sensor streams, how large its frames are and how samples
 * lie in them. The classes hold no state, so a register write counts from the next call. The base
 * class sets the rules for streaming, long exposure and markers; the derived ones add the window
 * and byte order and override what differs. The factory at the end picks one by product id.
 */
#include "elm_family.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/usb_ids.h"

namespace oru::sim {
namespace {

void SendHighByteFirst(std::span<uint8_t> frame, int lowByteShift) {
    for (size_t i = 0; i + 1 < frame.size(); i += 2) {
        // The old low byte is read before it is overwritten, so the swap needs no copy. With a
        // shift of 4 the bytes C0 AB become AB 0C: the upper eight bits of a 12-bit sample, then
        // its lower four. An odd last byte is left alone.
        frame[i + 1] = static_cast<uint8_t>(std::exchange(frame[i], frame[i + 1]) >> lowByteShift);
    }
}

// The sensor's window decides the frame. The controller holds the sensor for as long as the
// long-exposure signal is on, and one frame follows its end.
class Direct : public SensorBehaviour {
public:
    bool IsStreaming(const Registers& regs) const override { return regs.streamOn; }
    bool IsLongExposure(const Registers& regs) const override { return regs.longExpSignal; }
    bool EndsLongExposure(const Registers&, const Request& request) const override {
        return request.code == kLongExpOff;
    }
    Markers FrameMarkers(const Registers&) const override { return Markers::HeadWord(0xBB00AA11); }
};

// The window is given by its first and last row and column, and samples have 12 bits.
class CornerWindow : public Direct {
public:
    WireFormat Format(const Registers& regs) const override {
        const auto extent = [&](uint16_t first, uint16_t last) {
            // Both ends belong to the window, hence the one: 10 to 19 gives 10. The host writes
            // the corners one at a time, and a last below the first gives 0 rather than a negative
            // size.
            return std::max(regs.sensor16[last] - regs.sensor16[first] + 1, 0);
        };
        return {extent(0x3004, 0x3008), extent(0x3002, 0x3006), regs.output16Bit};
    }
    void LayOutSamples(const Registers& regs, std::span<uint8_t> frame) const override {
        if (regs.output16Bit) {
            SendHighByteFirst(frame, 4);
        }
    }
};

class Elm : public CornerWindow {
public:
    bool IsStreaming(const Registers& regs) const override {
        // Needs the stream command and the sensor's own bit, so writing this register can also
        // start or stop the frames.
        return regs.streamOn && (regs.sensor16[0x301A] & 0x0004) != 0;
    }
    uint16_t ReadSensor16(const Registers& regs, uint16_t address, double celsius) const override {
        // The temperature is worked out at each read and hides what was written there: 20 degrees
        // gives 300 / 0.75 = 400.
        return address == 0x30B2 ? static_cast<uint16_t>(std::lround((celsius + 280) / 0.75))
                                 : regs.sensor16[address];
    }
};

class ElmFx3 : public Elm {
public:
    Markers FrameMarkers(const Registers&) const override { return Markers::Alternative(); }
};

// Every command succeeds at once.
class Balsa : public CornerWindow {
public:
    uint16_t ReadSensor16(const Registers& regs, uint16_t address, double) const override {
        // These two addresses read the same whatever was written to them.
        return address == 0x0040 ? 0 : address == 0xFC00 ? 0x3100 : regs.sensor16[address];
    }
};

class Ginkgo : public Direct {
public:
    WireFormat Format(const Registers& regs) const override {
        // The registers hold the size less one, so 959 stands for 960.
        return {regs.sensor16[4] + 1, regs.sensor16[3] + 1, regs.output16Bit};
    }
    void LayOutSamples(const Registers& regs, std::span<uint8_t> frame) const override {
        if (regs.output16Bit) {
            // Swaps the bytes without a shift: 34 12 becomes 12 34.
            SendHighByteFirst(frame, 0);
        }
    }
};

class Beech : public Ginkgo {
public:
    WireFormat Format(const Registers& regs) const override {
        // Unlike the base class, the registers hold the size itself.
        return {regs.sensor16[4], regs.sensor16[3], regs.output16Bit};
    }
};

}  // namespace

std::unique_ptr<SensorBehaviour> MakeElmFamilyBehaviour(uint16_t productId) {
    switch (productId) {
    case pid::kElmColor:
    case pid::kElmMono:
        return std::make_unique<Elm>();
    case pid::kElmColorBrisk:
    case pid::kElmColorPico:
    case pid::kElmMonoBrisk:
    case pid::kElmMonoPico:
        return std::make_unique<ElmFx3>();
    case pid::kGinkgoMono:
        return std::make_unique<Ginkgo>();
    case pid::kBalsaColor:
    case pid::kBalsaColorA:
    case pid::kBalsaColorB:
        return std::make_unique<Balsa>();
    case pid::kAlderColor:
    case pid::kBeechColor:
    case pid::kBeechColorA:
    case pid::kBeechColorB:
    case pid::kBeechMono:
    case pid::kBeechMonoA:
    case pid::kBeechMonoB:
        return std::make_unique<Beech>();
    default:
        return nullptr;
    }
}

}  // namespace oru::sim
