/*
 * Answers the vendor control requests of a simulated camera and keeps the state they change.
 * Handle lets an injected failure take the request first, then passes it to Read or Write by its
 * direction, and logs it either way. Writes land in the registers, which the frame source and the
 * sensor behaviour read by reference, so a change shows in the next frame. Flash programming
 * depends on who owns the flash and on erase polls still owed. A firmware update goes through
 * controller RAM and the EEPROM in a fixed order of steps.
 */
#include "device.h"

namespace oru::sim {
namespace {

constexpr size_t kFlashPage = 0x100;
constexpr size_t kFlashSector = 0x10000;
constexpr size_t kFlashBytes = 8 * kFlashSector;
constexpr size_t kControllerBytes = 0x10000;
constexpr uint16_t kCpuControl = 0xE600;
constexpr uint8_t kErased = 0xFF;

// Counts down what may also be kAlways. False once it is used up.
bool Spend(int& count) {
    if (count == 0) {
        return false;
    }
    // A negative count is left as it is and so never runs out. A count of 2 gives true, true, then
    // false.
    count -= count > 0 ? 1 : 0;
    return true;
}

// Fills the whole of the request or refuses it; there are no short answers. A one-byte request for
// a two-byte word gets the first byte.
bool Answer(Request& request, std::span<const uint8_t> memory, size_t address = 0) {
    if (address + request.data.size() > memory.size()) {
        return false;
    }
    std::copy_n(memory.data() + address, request.data.size(), request.data.begin());
    return true;
}

bool AnswerByte(Request& request, uint8_t byte) {
    return Answer(request, {&byte, 1});
}

// 0x1234 goes out as 0x34, 0x12.
bool AnswerLowFirst(Request& request, int word) {
    return Answer(request, std::array{static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)});
}

bool Store(const Request& request, std::span<uint8_t> memory) {
    if (request.value + request.data.size() > memory.size()) {
        return false;
    }
    std::ranges::copy(request.data, memory.data() + request.value);
    return true;
}

}  // namespace

// `frames` keeps references to the options, registers, behaviour and counters, so those members
// must stay declared before it.
Device::Device(const Options& settings)
    : options(settings),
      behaviour(MakeSensorBehaviour(options)),
      frames(options, regs, *behaviour, counters),
      cooler{.ambient = options.ambient, .celsius = options.ambient},
      flash(kFlashBytes, kErased),
      controllerRam(kControllerBytes),
      eeprom(kControllerBytes, kErased) {
    regs.fpga[fpga::kType] = options.fpgaType;
    std::fill_n(&regs.fpga[fpga::kChannelGains], 4, uint8_t{128});
    // A failed memory test leaves both bits clear, whatever `synchronised` says.
    regs.Set(fpga::kBufferReady, !options.ddrTestFails);
    regs.Set(fpga::kSynchronised, options.synchronised && !options.ddrTestFails);
    behaviour->PowerOn(regs);
}

bool Device::Handle(Request& request) {
    const auto runsFreely = [this] { return IsStreaming() && !behaviour->IsLongExposure(regs); };
    // Taken before the request runs, because the request may change the very registers it looks
    // at.
    const bool ranFreely = runsFreely();
    // A request picked to fail reaches neither Read nor Write, so it leaves the registers and
    // memories as they were.
    request.failed = ShouldFail(request) || !(request.in ? Read(request) : Write(request));
    // Timing starts afresh only on the change into free running. A write during a running stream
    // leaves the schedule alone.
    if (!ranFreely && runsFreely()) {
        frames.StartRunning();
    }
    log.push_back(request);
    return !request.failed;
}

void Device::FireTrigger() {
    if (IsStreaming() && regs.IsSet(fpga::kTriggerEnabled) && regs.IsSet(fpga::kExternalTrigger)) {
        frames.Trigger();
    }
}

bool Device::ShouldFail(Request& request) {
    return std::ranges::any_of(failures, [&](RequestFailure& failure) {
        // An unset field falls back on the request's own value and so matches. The skips are used
        // up before the count: with skip 1 and count 2, the first match passes and the next two
        // fail. The search stops at the first entry that fails the request, so later entries keep
        // their counts.
        const bool fails = failure.code.value_or(request.code) == request.code &&
                           failure.value.value_or(request.value) == request.value &&
                           failure.index.value_or(request.index) == request.index &&
                           !Spend(failure.skip) && Spend(failure.count);
        request.timedOut = fails && failure.timesOut;
        return fails;
    });
}

bool Device::Read(Request& request) {
    switch (request.code) {
    case kReadSensor8:
        return AnswerByte(request, behaviour->ReadSensor8(regs, request.value, cooler.celsius));
    case kReadSensor16: {
        const uint16_t word = behaviour->ReadSensor16(regs, request.value, cooler.celsius);
        // Swaps the bytes, so the high one is sent first: 0x1234 goes out as 0x12, 0x34.
        return AnswerLowFirst(request, word >> 8 | word << 8);
    }
    case kReadFpga:
        // The held frame changes without a register write, so the bit is brought up to date just
        // before it is read.
        regs.Set(fpga::kFrameHeld, frames.HoldsFrame());
        return Answer(request, regs.fpga, request.value);
    case kFirmwareVersion:
        return Answer(request, std::array{uint8_t{'V'}, options.firmware});
    case kHostType:
        return AnswerByte(request, options.usb3);
    case kSerialNumber:
        return Answer(request, options.serialNumber);
    case kTemperature:
        // The poll itself moves the cooler on, so a host that polls more often sees it settle
        // sooner.
        cooler.Step(behaviour->CoolingStep());
        return AnswerLowFirst(request, behaviour->TemperatureWord(cooler.celsius));
    case kThermistor:
        cooler.Step(behaviour->CoolingStep());
        return AnswerLowFirst(request, cooler.ThermistorWord());
    case kReadFlash:
        return hostOwnsFlash && Answer(request, flash, request.index * kFlashPage);
    case kEraseFlash:
        // Answers 1 while polls are owed, then 0. With two erase polls the host reads 1, 1, 0.
        return AnswerByte(request, Spend(erasePollsLeft));
    case kStartStream:
        return eepromWriterRuns && Answer(request, eeprom, request.value);
    default:
        return false;
    }
}

bool Device::Write(const Request& request) {
    // Must come before the switch: kLongExpOff clears the signal that tells a long exposure is
    // running, and its frame would be lost.
    if (ExposesFrame(request)) {
        frames.Trigger();
    }
    switch (request.code) {
    case kWriteSensor8:
        regs.sensor[request.value] = static_cast<uint8_t>(request.index);
        return true;
    case kWriteSensor16:
        regs.sensor16[request.value] = request.index;
        return true;
    case kWriteFpga:
        WriteFpga(static_cast<uint8_t>(request.value), static_cast<uint8_t>(request.index));
        return true;
    case kStartStream:
        // The same code writes the EEPROM when it carries data and starts the stream when it does
        // not.
        if (!request.data.empty()) {
            return WriteEeprom(request);
        }
        regs.streamOn = true;
        return true;
    case kStopStream:
        regs.streamOn = false;
        frames.Stop();
        return true;
    case kOutput8Bit:
    case kOutput16Bit:
        regs.output16Bit = request.code == kOutput16Bit;
        return true;
    case kLongExpOn:
    case kLongExpOff:
        regs.longExpSignal = request.code == kLongExpOn;
        return true;
    case kGuideOn:
    case kGuideOff:
        guiding[request.value % guiding.size()] = request.code == kGuideOn;
        return true;
    case kCoolerDrive:
        cooler.SetCode(request.value);
        return true;
    case kFlashOwner:
        hostOwnsFlash = request.value == 0;
        return true;
    case kWriteFlash:
        return hostOwnsFlash && WriteFlash(request);
    case kEraseFlash:
        return hostOwnsFlash && EraseFlash(request.index);
    case kControllerRam:
        return WriteControllerRam(request);
    case kClock24MHz:
    case kClock48MHz:
    case kFrameBlockCount:
        return true;
    default:
        return false;
    }
}

void Device::WriteFpga(uint8_t reg, uint8_t value) {
    regs.fpga[reg] = value;
    if (reg == fpga::kCoolerDrive) {
        cooler.SetFpgaValue(value);
    }
    // The bit clears itself, so one write asks for one reload. Reload has no effect unless a frame
    // is held.
    if (regs.IsSet(fpga::kReload)) {
        regs.Set(fpga::kReload, false);
        frames.Reload();
    }
}

bool Device::ExposesFrame(const Request& request) const {
    // Outside a long exposure frames come by the clock, not by request.
    if (!IsStreaming() || !behaviour->IsLongExposure(regs)) {
        return false;
    }
    const bool triggerMode = regs.IsSet(fpga::kTriggerEnabled);
    if (triggerMode && regs.IsSet(fpga::kExternalTrigger)) {
        return false;
    }
    // Each write with the trigger bit set exposes a frame, with no need to clear the bit in
    // between.
    if (triggerMode && !regs.IsSet(fpga::kLevelTrigger)) {
        return request.code == kWriteFpga && request.value == fpga::kSoftTrigger.reg &&
               (request.index & fpga::kSoftTrigger.mask) != 0;
    }
    return behaviour->EndsLongExposure(regs, request);
}

// The first program that is started is taken for the EEPROM writer, and the one that follows a
// write to the EEPROM for new firmware.
bool Device::WriteControllerRam(const Request& request) {
    // Anything but a single byte to the control register is program data, taken only while the CPU
    // is held.
    if (request.value != kCpuControl || request.data.size() != 1) {
        return cpuHeld && Store(request, controllerRam);
    }
    cpuHeld = request.data[0] != 0;
    // Worked out before `eepromWritten` is cleared, so the start that brings in new firmware does
    // not count as the writer. The order is hold, load, release, write the EEPROM, then hold, load
    // and release again.
    eepromWriterRuns = !cpuHeld && !eepromWritten;
    if (!cpuHeld && eepromWritten) {
        eepromWritten = false;
        options.firmware = options.updatedFirmware;
        restarting = true;
    }
    return true;
}

// Programming can only clear bits, so a page that was not erased comes out wrong.
bool Device::WriteFlash(const Request& request) {
    const size_t address = request.index * kFlashPage;
    if (erasePollsLeft != 0 || request.data.size() != kFlashPage || address >= flash.size()) {
        return false;
    }
    for (size_t i = 0; i < kFlashPage; ++i) {
        // 0xF0 programmed with 0x3C leaves 0x30.
        flash[address + i] &= request.data[i];
    }
    // A bit that failed to clear, which the next try can mend.
    if (Spend(corruptWrites)) {
        flash[address] = kErased;
    }
    return true;
}

bool Device::EraseFlash(size_t sector) {
    if (sector >= flash.size() / kFlashSector) {
        return false;
    }
    std::fill_n(&flash[sector * kFlashSector], kFlashSector, kErased);
    // The contents are erased at once; the polls only make the host wait, and WriteFlash refuses
    // pages until they are used up.
    erasePollsLeft = options.erasePolls;
    return true;
}

bool Device::WriteEeprom(const Request& request) {
    if (!eepromWriterRuns || !Store(request, eeprom)) {
        return false;
    }
    if (Spend(corruptWrites)) {
        // Flipping all bits makes sure that a read-back differs. Write sends only requests with
        // data here, so the byte exists.
        eeprom[request.value] ^= 0xFF;
    }
    eepromWritten = true;
    return true;
}

}  // namespace oru::sim
