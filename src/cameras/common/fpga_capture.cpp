// An FPGA camera's part in the capture loops.
#include "cameras/common/fpga_camera.h"

namespace oru {

void FpgaCamera::WorkingFunc(const RunFlag& run) {
    RunCaptureLoop(*this, *this, captureProfile, run);
}

void FpgaCamera::PrepareStream() {
    StopSensorStreaming();
    StopSensor();
}

void FpgaCamera::StartStream() {
    StartSensorStreaming();
    StartSensor();
}

void FpgaCamera::StopStream() {
    // The reverse of StartStream: the sensor falls silent before the stream is stopped.
    StopSensor();
    StopSensorStreaming();
}

int FpgaCamera::FramePeriodUs() const {
    // A frame time of 50,000 us and a transfer time of 20,000 us make a period of 70,000 us.
    return Trunc(static_cast<double>(iFrameTimeUs) + iXferTimeUs);
}

void FpgaCamera::RequestReload() {
    SetFPGABits(fpga::kReloadFrame);
}

void FpgaCamera::IdleDuring(LongExposure& exposure) {
    SetFPGABits(fpga::kSensorIdle);
    exposure.LogWait();
    exposure.WaitAllBut(400, [this](int step) {
        if (step == 4 && IdlesFpga()) {
            // This bit stays set when the wait is over. EndIdleExposure clears it under the same
            // condition, so the two calls belong together.
            SetFPGABits(fpga::kLongExpIdle);
        }
    });
    ClearFPGABits(fpga::kSensorIdle);
}

void FpgaCamera::EndIdleExposure() {
    if (IdlesFpga()) {
        ClearFPGABits(fpga::kLongExpIdle);
    }
    ClearFPGABits(fpga::kSoftTrigger);
}

}  // namespace oru
