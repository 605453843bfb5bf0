// How a kind of camera turns its registers into frames.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "registers.h"
#include "sim.h"

namespace oru::sim {

struct WireFormat {
    size_t RowBytes() const { return static_cast<size_t>(width) * (sixteenBit ? 2 : 1); }
    size_t Bytes() const { return RowBytes() * static_cast<size_t>(height); }
    bool operator==(const WireFormat&) const = default;

    int width = 0;
    int height = 0;
    bool sixteenBit = false;
};

// What replaces the first and the last four bytes of a frame.
struct Markers {
    // Head and counter at the start, counter and tail at the end.
    static constexpr Markers Fpga() { return {.head = 0x5A7E, .tail = 0x3CF0}; }
    static constexpr Markers Alternative() { return {.head = 0xAA11, .tail = 0x11AA}; }
    // One 32-bit word at the start and nothing else.
    static constexpr Markers HeadWord(uint32_t word) { return {.head = word, .headOnly = true}; }

    uint32_t head = 0;
    uint16_t tail = 0;
    bool headOnly = false;
};

// The base class is a camera whose FPGA does all the framing; others override what differs.
class SensorBehaviour {
public:
    virtual ~SensorBehaviour() = default;

    virtual void PowerOn(Registers&) const {}
    virtual WireFormat Format(const Registers& regs) const;
    virtual bool IsStreaming(const Registers& regs) const;
    // In this mode frames come only when asked for: by a trigger, or by a long exposure's end.
    virtual bool IsLongExposure(const Registers& regs) const;
    // Asked before the request takes effect.
    virtual bool EndsLongExposure(const Registers& regs, const Request& request) const;
    virtual Markers FrameMarkers(const Registers&) const { return Markers::Fpga(); }
    // Rearranges bytes, or little-endian words that use all 16 bits, into the wire's layout.
    virtual void LayOutSamples(const Registers&, std::span<uint8_t>) const {}
    // Signal relative to 10 ms at gain 0, for each position of the 2x2 colour cell.
    virtual std::array<double, 4> Response(const Registers&) const { return {1, 1, 1, 1}; }

    virtual uint8_t ReadSensor8(const Registers& regs, uint16_t address, double celsius) const;
    virtual uint16_t ReadSensor16(const Registers& regs, uint16_t address, double celsius) const;
    // The answer to kTemperature, low byte first.
    virtual uint16_t TemperatureWord(double celsius) const;
    // The most that the temperature moves between two readings.
    virtual double CoolingStep() const { return 1.0; }
};

std::unique_ptr<SensorBehaviour> MakeSensorBehaviour(const Options& options);

}  // namespace oru::sim
