// The USB 2.0 cameras with an FX2 controller, which also clocks the sensor.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "cameras/common/head_word_loop.h"
#include "cameras/elm/direct_camera.h"
#include "firmware/firmware_images.h"

namespace oru {

// The same camera, sold under another product ID and name.
struct Rebranding {
    uint16_t productId;
    const char* pszDisplayName;
};

struct Fx2Controller {
    std::span<const Rebranding> rebrandings{};
    // Firmware below this version is replaced. Without an image the version is not even read.
    std::span<const uint8_t> FirmwareImages::*image = nullptr;
    int minFirmware = 0;
};

struct Fx2Edition {
    ModelInfo info;
    Fx2Controller controller{};
};

// `info` with what holds for every camera on this controller.
constexpr ModelInfo OnFx2(ModelInfo info) {
    info.bUSB3Camera = false;
    info.hasHotPixelTable = false;
    info.iFPSPercUSB3 = 0;
    info.frameStyle.tailBytes = 0;
    return info;
}

class Fx2Camera : public virtual DirectCamera, public HeadWordHooks {
public:
    bool OpenCamera(int ordinal) override;

protected:
    static constexpr int kSlowClockMHz = 24;
    static constexpr int kFastClockMHz = 48;

    Fx2Camera(const Fx2Controller& fx2, const HeadWordProfile& profile)
        : controller(fx2), captureProfile(profile) {}

    // --- Opening (fx2_opening.cpp)

    // Into ucFirmwareVer. False when the camera did not answer.
    bool ReadFirmwareVer();

    // --- Programming (fx2_camera.cpp)

    // False, and nothing is sent, unless it is one of the two clocks.
    bool RequestClock(int mhz);
    // The same, then stores the clock and programs the exposure for it.
    bool SwitchClock(int mhz);
    // For the sensors whose frames have to fill whole pairs of USB packets.
    static bool FillsWholePackets(const Region& region);
    bool IsFullFrame() const { return iWidth == model.iMaxWidth && iHeight == model.iMaxHeight; }
    // Stores the start that centres the window. On a colour sensor it is even, to keep the colours.
    void StoreCentredStart();
    // A sensor in long-exposure mode takes a new window only once it runs freely again. `release`
    // holds its own steps for that.
    void ProgramWindow(const std::function<void()>& release, const std::function<void()>& program);

    // --- Capture (fx2_camera.cpp)

    void WorkingFunc(const RunFlag& run) override;
    void StartStream() override { StartSensorStreaming(); }
    void StopStream() override { StopSensorStreaming(); }
    // The whole of a long exposure: above one second in whole steps, less `skippedSteps`.
    void ExposeInSteps(LongExposure& exposure, int skippedSteps = 0);
    // For SetGainExpFunc: `step` every 200 ms, except in long-exposure mode.
    void RepeatAutoStep(const RunFlag& run, const std::function<void()>& step);

private:
    std::optional<std::string> FirmwareFault(const FirmwareImages& images) const;
    bool UpdateFirmware(const UsbDeviceInfo& device);
    bool Reopen(const UsbDeviceInfo& device);

    const Fx2Controller& controller;
    const HeadWordProfile& captureProfile;
};

}  // namespace oru
