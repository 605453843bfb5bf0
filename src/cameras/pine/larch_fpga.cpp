#include "cameras/pine/larch_fpga.h"

#include <algorithm>

#include "cameras/common/fpga_camera.h"

namespace oru::larch_fpga {
namespace {

constexpr uint16_t kRegSensorStandby = 0x3000;

void WriteControl(CCameraBase& camera, uint8_t furtherBits) {
    constexpr uint8_t kRunning = fpga::kRun.mask | fpga::kDrivesSync.mask;
    constexpr uint8_t kLongExpMode = fpga::kLongExposure.mask | fpga::kTriggered.mask;
    const auto bus = camera.LockBus();
    camera.WriteFPGAReg(fpga::kControl,
                        kRunning | (camera.bLongExpMode ? kLongExpMode : 0) | furtherBits);
}

}  // namespace

void Reset(CCameraBase& camera) {
    camera.WriteFPGAReg(fpga::kControl, 0);
    SleepMs(20);
}

void TakeOverTiming(CCameraBase& camera) {
    camera.WriteFPGAReg(fpga::kControl, fpga::kDrivesSync.mask | fpga::kOutputHeld.mask);
    camera.WriteFPGAReg(fpga::kFormat, fpga::kFullDepthInput.mask);
}

void WriteFormat(CCameraBase& camera, bool fullDepthInput) {
    camera.WriteFPGAReg(fpga::kFormat, (fullDepthInput ? fpga::kFullDepthInput.mask : 0) |
                                           (camera.b16Bit ? fpga::kOutput16Bit.mask : 0));
}

bool WriteRedAndBlueGains(CCameraBase& camera) {
    FpgaLatch latch(camera);
    camera.WriteFPGAReg(fpga::kChannelGains.address, ChannelGain(camera.iWB_R));
    camera.WriteFPGAReg(fpga::kChannelGains.address + 3, ChannelGain(camera.iWB_B));
    return latch.Release();
}

void Run(CCameraBase& camera) {
    WriteControl(camera, 0);
}

void ProgramLineLength(CCameraBase& camera, int bandwidthConst, int frameLines, int minLineClocks,
                       int percent) {
    const FrameGeometry frame = camera.GetGeometry();
    const float fps = FramesPerSecond(Single(camera.iBandwidthPerc * bandwidthConst * 10), frame);
    camera.iPkg =
        std::clamp(LineClocksFor(fps, frameLines, camera.iCMOSClk), minLineClocks, kMaxLineClocks);
    camera.SetFPGAPkg(camera.iPkg);
    camera.Log("SetFPSPerc", "clk:%d fps:%2.2f size:%2.2f 1H:%dp value:%d pkg:%d \n",
               camera.iCMOSClk, fps, MegabytesPerSecond(frame.FrameBytes(), fps), 0, percent,
               camera.iPkg);
}

void StartSensor(CCameraBase& camera) {
    camera.WriteSensorReg8(kRegSensorStandby, 0);
    SleepMs(10);
    Run(camera);
}

void StopSensor(CCameraBase& camera) {
    WriteControl(camera, fpga::kOutputHeld.mask);
    camera.WriteSensorReg8(kRegSensorStandby, 1);
}

LongExposure::Outcome Expose(CCameraBase& camera, LongExposure& exposure) {
    camera.WriteFPGAReg(fpga::kExpose, fpga::kSoftTrigger.mask);
    exposure.LogWait();
    return exposure.WaitAllBut(0);
}

void EndExposure(CCameraBase& camera) {
    camera.WriteFPGAReg(fpga::kExpose, 0);
}

}  // namespace oru::larch_fpga
