/*
 * Answers, from the registers the host has written, how a simulated camera behaves: the frame's
 * format, whether it streams, how bright its picture is and what its sensor and thermometer read.
 * SensorBehaviour holds the common answers, and each subclass overrides those in which its models
 * differ. The objects shown here keep no state of their own, so every answer follows from the
 * arguments. MakeSensorBehaviour chooses the class by product ID and, for some models, by
 * firmware.
 */
#include "sensor_behaviour.h"

#include <algorithm>
#include <cmath>

#include "elm_family.h"
#include "platform/usb_ids.h"

namespace oru::sim {

// Width and height are two bytes each, low byte first, so 0x80 and 0x07 in registers 4 and 5 make
// a width of 1920.
WireFormat SensorBehaviour::Format(const Registers& regs) const {
    return {static_cast<int>(regs.FpgaField(fpga::kWidth, 2)),
            static_cast<int>(regs.FpgaField(fpga::kHeight, 2)), regs.IsSet(fpga::k16Bit)};
}

bool SensorBehaviour::IsStreaming(const Registers& regs) const {
    return regs.streamOn && !regs.IsSet(fpga::kOutputHeld);
}

bool SensorBehaviour::IsLongExposure(const Registers& regs) const {
    return regs.IsSet(fpga::kOnDemand);
}

// The request writes the value `index` to the FPGA register `value`. The registers must still be
// as they were before the write: the exposure ends where the trigger bit is set in them and clear
// in the new value. Once the write is applied, the answer would be false.
bool SensorBehaviour::EndsLongExposure(const Registers& regs, const Request& request) const {
    return request.code == kWriteFpga && request.value == fpga::kSoftTrigger.reg &&
           regs.IsSet(fpga::kSoftTrigger) && (request.index & fpga::kSoftTrigger.mask) == 0;
}

uint8_t SensorBehaviour::ReadSensor8(const Registers& regs, uint16_t address, double) const {
    return regs.sensor[address];
}

uint16_t SensorBehaviour::ReadSensor16(const Registers& regs, uint16_t address, double) const {
    return regs.sensor16[address];
}

// Rounds to sixteenths of a degree and shifts them up by four bits, so the high byte holds whole
// degrees. 25.5 gives 408 * 16 = 0x1980, and -1 gives 0xFF00 in two's complement.
uint16_t SensorBehaviour::TemperatureWord(double celsius) const {
    return static_cast<uint16_t>(std::lround(celsius * 16) * 16);
}

namespace {

class Pine : public SensorBehaviour {
public:
    std::array<double, 4> Response(const Registers& regs) const override {
        // The 1.0 makes the sum a double, so a shutter start beyond the frame's end gives a
        // negative exposure instead of wrapping round to a huge one.
        const double lines =
            regs.FpgaField(fpga::kFrameLines, 3) - 1.0 - regs.SensorField(kShutterStart, 3);
        // Clocks divided by kilohertz are milliseconds. At 20000 kHz, 1000 lines of 1000 clocks
        // last 50 ms.
        const double exposureMs = lines * regs.FpgaField(fpga::kLineClocks, 2) / ClockKHz(regs);
        // A gain step is 0.3 dB, so 20 steps equal the 6 dB of the high-gain bit.
        const double decibels = regs.sensor[kGain] * 0.3 + (regs.sensor[kRate] & kHighGain ? 6 : 0);
        // 10 ms at 0 dB gives a signal of 1. 50 ms gives 5, and 6 dB more about doubles it.
        const double signal = exposureMs / 10 * std::pow(10, decibels / 20);

        std::array<double, 4> cell{};
        for (size_t i = 0; i < cell.size(); ++i) {
            // A channel gain of 128 leaves the signal as it is. The four gains lie in consecutive
            // registers, in the order of the cell.
            cell[i] = signal * regs.fpga[fpga::kChannelGains + i] / 128;
        }
        return cell;
    }

private:
    static constexpr uint16_t kReadoutMode = 0x3006;
    static constexpr uint16_t kRate = 0x3009;
    static constexpr uint16_t kGain = 0x3014;
    static constexpr uint16_t kShutterStart = 0x3020;
    static constexpr uint8_t kHighGain = 0x10;

    // A slower clock makes the same register values a longer exposure. The readout mode goes
    // before the rate: when it is not 0, the clock is a quarter of the fastest whatever the rate
    // says.
    virtual double ClockKHz(const Registers& regs) const {
        if (regs.sensor[kReadoutMode] != 0) {
            return 9281;
        }
        return (regs.sensor[kRate] & 0x03) != 0 ? 18562 : 37124;
    }
};

// Exposure and gain are worked out as in Pine; only the clock is fixed, whatever the readout mode
// and rate.
class PineApex : public Pine {
    double ClockKHz(const Registers&) const override { return 20000; }
};

// An early FPGA only cuts the window: the sensor starts the stream and times every exposure.
template <uint16_t kSensorStop>
class EarlyFpga : public SensorBehaviour {
public:
    WireFormat Format(const Registers& regs) const override {
        WireFormat format = SensorBehaviour::Format(regs);
        // Width and height stay the common ones, but the sample size comes from another bit.
        format.sixteenBit = regs.IsSet(fpga::kEarly16Bit);
        return format;
    }
    bool IsStreaming(const Registers& regs) const override {
        // The FPGA's bit for held output is not consulted; the sensor's stop register takes its
        // place. It starts at 0, so a stream runs until the host writes something else there.
        return regs.streamOn && regs.sensor[kSensorStop] == 0;
    }
    bool IsLongExposure(const Registers&) const override { return false; }
};

using Hazel = EarlyFpga<0x3002>;
using EarlyHemlock = EarlyFpga<0x212>;

// It shows 16-bit output as the later FPGAs do.
class EarlyHemlockPico : public EarlyHemlock {
public:
    WireFormat Format(const Registers& regs) const override {
        // Passes over EarlyFpga's version to the common one. Streaming and long exposure remain as
        // in EarlyFpga.
        return SensorBehaviour::Format(regs);
    }
};

// Its sensor sends nothing until its readout is enabled.
class Aspen : public SensorBehaviour {
public:
    bool IsStreaming(const Registers& regs) const override {
        constexpr uint16_t kSequencer = 192;
        // Only the lowest bit counts, and it starts clear, so starting the stream is not enough.
        return SensorBehaviour::IsStreaming(regs) && (regs.sensor16[kSequencer] & 1) != 0;
    }
};

class Maple : public SensorBehaviour {
public:
    uint8_t ReadSensor8(const Registers& regs, uint16_t address, double celsius) const override {
        constexpr uint16_t kThermometer = 0x301E;
        if (address != kThermometer && address != kThermometer + 1) {
            return regs.sensor[address];
        }
        // The reading falls as the temperature rises. 20 degrees gives 226.312 / 0.304, rounded to
        // 744 or 0x2E8: 0xE8 at the first address and 0x02 at the second.
        const long raw = std::lround((246.312 - celsius) / 0.304);
        return static_cast<uint8_t>(address == kThermometer ? raw : raw >> 8);
    }
};

// Its FPGA counts words, not lines.
class Magnolia : public SensorBehaviour {
public:
    WireFormat Format(const Registers& regs) const override {
        WireFormat format = SensorBehaviour::Format(regs);
        const size_t bytes = size_t{regs.FpgaField(fpga::kFrameWords, 4)} * 4;
        // The width is tested first, so the remainder is never taken with an empty row. When the
        // data does not fill whole rows, it counts as a single row: at 100 bytes a row, 250 words
        // make 10 rows, but 251 make one of 1004 bytes.
        if (format.width == 0 || bytes % format.RowBytes() != 0) {
            format.width = static_cast<int>(bytes / (format.sixteenBit ? 2 : 1));
        }
        // No data means no rows, and the test keeps a width of 0 out of the division. The height
        // register has no say.
        format.height = bytes == 0 ? 0 : static_cast<int>(bytes / format.RowBytes());
        return format;
    }
};

// It sends nothing from its standby until it is woken.
class Acacia : public SensorBehaviour {
public:
    bool IsStreaming(const Registers& regs) const override {
        constexpr uint16_t kPower = 6;
        constexpr uint16_t kAwake = 0x7C00;
        // The whole word must match; having some of its bits set does not wake the sensor.
        return SensorBehaviour::IsStreaming(regs) && regs.sensor16[kPower] == kAwake;
    }
};

// The top bit of an address marks a read.
class Almond : public SensorBehaviour {
public:
    uint8_t ReadSensor8(const Registers& regs, uint16_t address, double) const override {
        // The mark is taken off before the lookup, so 0x8012 reads register 0x12. An address
        // without it reads as 0.
        return (address & 0x8000) != 0 ? regs.sensor[address & 0x7FFF] : 0;
    }
};

// Sensor reads need the marked address, as in Almond; only the cooling step differs.
class Birch : public Almond {
public:
    double CoolingStep() const override { return 0.15; }
};

// Its thermometer is a TMP451: sixteenths, then whole degrees.
class Hornbeam : public SensorBehaviour {
public:
    uint16_t TemperatureWord(double celsius) const override {
        // Readings below zero are held at 0.
        const long sixteenths = std::lround(std::max(celsius, 0.0) * 16);
        // 25.5 gives 408 sixteenths: 25 in the high byte and 8 in the low one, so 0x1908 where the
        // common form gives 0x1980.
        return static_cast<uint16_t>(sixteenths / 16 << 8 | sixteenths % 16);
    }
};

// Returns a pointer to the base class whatever it makes, so both branches of the conditionals in
// MakeSensorBehaviour have the same type.
template <class Behaviour>
std::unique_ptr<SensorBehaviour> Make() {
    return std::make_unique<Behaviour>();
}

// The byte 1 stands for version 16.
bool HasEarlyFirmware(const Options& options) {
    return options.firmware == 1 || options.firmware == 16 || options.firmware == 17;
}

}  // namespace

// The caller owns the result. The Elm family is asked first, and the switch is reached only when
// it returns null.
std::unique_ptr<SensorBehaviour> MakeSensorBehaviour(const Options& options) {
    if (auto direct = MakeElmFamilyBehaviour(options.productId)) {
        return direct;
    }
    switch (options.productId) {
    case pid::kPineColor:
    case pid::kPineColorFrost:
    case pid::kPineMono:
    case pid::kPineMonoFrost:
    case pid::kPineMonoPico:
    case pid::kSpruceColor:
        return Make<Pine>();
    case pid::kPineColorApex:
    case pid::kPineMonoApex:
    case pid::kSpruceColorApex:
        return Make<PineApex>();
    case pid::kAspenColor:
    case pid::kAspenMono:
        return Make<Aspen>();
    case pid::kHazelColor:
        return Make<Hazel>();
    case pid::kMapleColor:
        return Make<Maple>();
    case pid::kHemlockColor:
    case pid::kHemlockColorApex:
    case pid::kHemlockColorFrost:
    case pid::kHemlockMono:
    case pid::kHemlockMonoApex:
    case pid::kHemlockMonoFrost:
        // The same product ID behaves in two ways, depending on the firmware chosen in the
        // options.
        return HasEarlyFirmware(options) ? Make<EarlyHemlock>() : Make<SensorBehaviour>();
    case pid::kHemlockMonoPico:
        return HasEarlyFirmware(options) ? Make<EarlyHemlockPico>() : Make<SensorBehaviour>();
    case pid::kMagnoliaColorApex:
        return Make<Magnolia>();
    case pid::kAcaciaColor:
    case pid::kAcaciaColorApex:
    case pid::kAcaciaColorFrost:
    case pid::kAcaciaDuo:
    case pid::kAcaciaMono:
    case pid::kAcaciaMonoApex:
    case pid::kAcaciaMonoFrost:
        return Make<Acacia>();
    case pid::kAlmondColorApex:
    case pid::kCedarColorApex:
        return Make<Almond>();
    case pid::kBirchColor:
    case pid::kBirchColorApex:
        return Make<Birch>();
    case pid::kHornbeamMono:
        return Make<Hornbeam>();
    default:
        // A model without a case of its own gets the common behaviour, so only one that differs
        // needs an entry here.
        return Make<SensorBehaviour>();
    }
}

}  // namespace oru::sim
