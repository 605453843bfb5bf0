// The window, the depth and the switches between readout modes.
#include <algorithm>

#include "cameras/common/fpga_camera.h"

namespace oru {

namespace {

// Whether an image of this size, in binned pixels, can be binned by the sensor.
constexpr bool FitsSensorBin(int width, int height) {
    // 1920 x 1080 passes, while 1924 x 1080 fails because 1924 leaves 4 over when divided by 8.
    return width % 8 == 0 && height % 2 == 0;
}

}  // namespace

bool FpgaCamera::AcceptsRegion(const Region& region) const {
    if (bHardwareBin && SensorCanBin(region.bin)) {
        // This test takes the place of the base class's, which is asked only when the sensor does
        // not bin.
        return FitsSensorBin(region.width, region.height);
    }
    return CCameraBase::AcceptsRegion(region);
}

void FpgaCamera::StoreCroppedStartPos(int x, int y) {
    constexpr int kStepX = 4;
    constexpr int kStepY = 2;
    StoreStartPos(x, y, kStepX, kStepY);
    // Logs the request as aligned, for example 7, 5 as 4, 4 and negatives as 0, beside the
    // position that was stored.
    Log("SetStartPos", "startX:%d, Y:%d, settingStartX:%d, Y%d.\n",
        std::max(x, 0) / kStepX * kStepX, std::max(y, 0) / kStepY * kStepY, iStartX, iStartY);
}

void FpgaCamera::WriteFpgaFormat(bool fullDepthInput) {
    const uint8_t input = fpga::kFullDepthInput.mask;
    const uint8_t output = fpga::kOutput16Bit.mask;
    // Both bits are in the mask, so a depth that is not chosen is cleared rather than left over
    // from the last format.
    UpdateFPGAReg(fpga::kFormat, input | output,
                  (fullDepthInput ? input : 0) | (b16Bit ? output : 0));
}

void FpgaCamera::Set16Bit(bool fullDepthInput) {
    WriteFpgaFormat(fullDepthInput);
    iBandwidthConst = HostBandwidthConst();
}

void FpgaCamera::WriteWithOutputHeld(RegField field, int value) {
    const auto bus = LockBus();
    // Read once, so that hold and release match even if the capture thread ends in between.
    // Without a capture the hold bit keeps its state, which after start-up is held.
    const bool capturing = IsCaptureThreadAlive();
    if (capturing) {
        SetFPGABits(fpga::kOutputHeld);
    }
    WriteSensorField(field, value);
    if (capturing) {
        ClearFPGABits(fpga::kOutputHeld);
    }
}

void FpgaCamera::WriteFpgaSize() {
    SetFPGAHeight(Rows());
    SetFPGAWidth(Columns());
}

void FpgaCamera::WriteFpgaSizeBytes() {
    WriteFPGABytes(fpga::kHeight, Rows());
    WriteFPGABytes(fpga::kWidth, Columns());
}

void FpgaCamera::LogWindow() const {
    Log("Cam_SetResolution", "SetResolution! start pos x:%d y:%d iHeight:%d iWidth:%d \n", iStartX,
        iStartY, Rows(), Columns());
}

bool FpgaCamera::SetDDRBuffer(bool on) {
    if (!model.hasFrameBuffer) {
        // With no buffer to switch, the flag is stored and the capture goes on undisturbed.
        bDDRBuffer = on;
        return true;
    }
    return WithCaptureStopped([&] {
        bDDRBuffer = on;
        SetFPGABits(fpga::kBufferBypassed, !on);
        // The region is programmed again because the buffer also decides how the line length is
        // fitted.
        ReapplyRegion();
    });
}

bool FpgaCamera::SwitchHardwareBin(bool on, const std::function<void()>& selectMode) {
    if (!SensorCanBin(iBin)) {
        // The current bin is not one the sensor can do, so the readout stays the same.
        // AcceptsRegion applies the size rule once a region asks for such a bin.
        bHardwareBin = on;
        return true;
    }
    if (on && !FitsSensorBin(iWidth, iHeight)) {
        // Refused before anything is stored or stopped, so the old mode stays in force.
        return false;
    }
    return WithCaptureStopped([&] {
        // Set before the region is programmed again, so that this already follows the new mode.
        bHardwareBin = on;
        if (selectMode) {
            selectMode();
        }
        ReapplyRegion();
    });
}

bool FpgaCamera::SwitchHighSpeed(bool on, const std::function<void()>& reprogram) {
    bHighSpeed = on;
    // With 16 bits or hardware binning, IsHighSpeedReadout is false whatever the flag says, so
    // this returns true without stopping the capture. Otherwise the result is that of
    // WithCaptureStopped.
    return b16Bit || IsHardwareBinActive() || WithCaptureStopped(reprogram);
}

bool FpgaCamera::SwitchHighSpeedWithOffset(bool on) {
    return SwitchHighSpeed(on, [this] {
        // Copied first, because ProgramRegion may centre the window, as FixedClockCamera's does,
        // and so lose the start position that is restored at the end.
        const int x = iStartX;
        const int y = iStartY;
        ProgramRegion({iWidth, iHeight, iBin, iImgFormat});
        SetOffset(iOffset);
        SetStartPos(x, y);
    });
}

}  // namespace oru
