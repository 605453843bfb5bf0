// One simulated device: its state, and its answers on the control endpoint. The bus lock guards
// all of it.
#pragma once

#include "cooler.h"
#include "frame_source.h"

namespace oru::sim {

class Device {
public:
    explicit Device(const Options& settings);

    // Logs a vendor request and answers it in `request.data`. False stalls the request.
    bool Handle(Request& request);
    bool IsStreaming() const { return behaviour->IsStreaming(regs); }
    void FireTrigger();

    Options options;
    Counters counters;
    Registers regs;
    const std::unique_ptr<SensorBehaviour> behaviour;
    FrameSource frames;
    Cooler cooler;
    std::array<bool, 4> guiding{};
    std::vector<uint8_t> flash;
    std::vector<uint8_t> controllerRam;
    std::vector<uint8_t> eeprom;
    std::vector<Request> log;
    // A new firmware image has started, and the device must enumerate again.
    bool restarting = false;

    std::vector<RequestFailure> failures;
    int corruptWrites = 0;
    std::chrono::milliseconds cancelDelay{0};
    bool answering = true;
    bool hangsAtNextRequest = false;

private:
    bool ShouldFail(Request& request);
    bool Read(Request& request);
    bool Write(const Request& request);
    void WriteFpga(uint8_t reg, uint8_t value);
    bool ExposesFrame(const Request& request) const;
    bool WriteControllerRam(const Request& request);
    bool WriteFlash(const Request& request);
    bool EraseFlash(size_t sector);
    bool WriteEeprom(const Request& request);

    bool hostOwnsFlash = false;
    int erasePollsLeft = 0;
    bool cpuHeld = false;
    bool eepromWriterRuns = false;
    bool eepromWritten = false;
};

}  // namespace oru::sim
