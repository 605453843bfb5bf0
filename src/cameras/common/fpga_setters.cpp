// Whole setters that sensors of several families have in common.
#include "cameras/common/fpga_camera.h"

namespace oru {

bool FpgaCamera::SetRedAndBlueGains(int red, int blue, bool isAuto) {
    StoreWB(red, blue, isAuto);
    FpgaLatch latch(*this);
    WriteFPGAReg(fpga::kChannelGains.address, ChannelGain(iWB_R));
    WriteFPGAReg(fpga::kChannelGains.address + 3, ChannelGain(iWB_B));
    return latch.Release();
}

bool FpgaCamera::SetPlainGain(int gain, bool isAuto, uint16_t holdRegister, RegField field) {
    StoreGain(gain, isAuto);
    const SensorHold hold(*this, holdRegister);
    WriteSensorField(field, iGain);
    return true;
}

bool FpgaCamera::SetOneByteOffset(int offset, uint16_t reg) {
    iOffset = offset;
    const auto bus = LockBus();
    WriteSensorReg8(reg, offset >> 8);
    return WriteSensorReg8(reg, offset);
}

bool FpgaCamera::SetTwoByteOffset(int offset, uint16_t lowRegister) {
    iOffset = offset;
    WriteSensorReg8(lowRegister + 1, offset >> 8);
    return WriteSensorReg8(lowRegister, offset);
}

bool FpgaCamera::SwitchHardwareBin2(bool on, const std::function<void()>& selectMode) {
    if (model.sensorBins.at(iBin - 1) != 2) {
        bHardwareBin = on;
        return true;
    }
    if (on && !FitsSensorBin(iWidth, iHeight)) {
        return false;
    }
    return WithCaptureStopped([&] {
        bHardwareBin = on;
        if (selectMode) {
            selectMode();
        }
        ReapplyRegion();
    });
}

bool FpgaCamera::AcceptsWithHardwareBin2(const Region& region) const {
    if (bHardwareBin && model.sensorBins.at(region.bin - 1) == 2) {
        return FitsSensorBin(region.width, region.height);
    }
    return CCameraBase::AcceptsRegion(region);
}

bool FpgaCamera::SwitchHighSpeedWithOffset(bool on) {
    bHighSpeed = on;
    if (b16Bit || (bHardwareBin && iBin == 3)) {
        return true;
    }
    return WithCaptureStopped([&] {
        const int x = iStartX;
        const int y = iStartY;
        ProgramRegion({iWidth, iHeight, iBin, iImgFormat});
        SetOffset(iOffset);
        SetStartPos(x, y);
    });
}

}  // namespace oru
