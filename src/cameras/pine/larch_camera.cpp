#include "cameras/pine/larch_camera.h"

#include "cameras/pine/larch_registers.h"

namespace oru {

using namespace larch;

LarchCamera::LarchCamera(const LarchEdition& record)
    : PineMapCamera(record.info, record.link, record.capture, kRegWindow), edition(record) {
    iPkgMin = 1100;
}

bool LarchCamera::InitSensorAndFpga() {
    WriteSensorTable8(edition.initTable);
    WriteSensorTable8(edition.modeTable);
    larch_fpga::Reset(*this);
    LongExpOff();
    WriteSensorTable8(kSlaveModeTable);
    larch_fpga::TakeOverTiming(*this);
    WriteUnityChannelGains();
    StartCooling();

    ReapplyImageControls();
    ChooseClock();
    SetGain(iGain, bAutoGain);
    SetExp(lExposure, bAutoExp);
    return true;
}

const LarchReadout& LarchCamera::Readout() const {
    if (IsHardwareBinActive()) {
        return edition.binned;
    }
    return IsHighSpeedReadout() ? edition.highSpeed : edition.normal;
}

void LarchCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution!\n");
    const FpgaLatch latch(*this);
    WriteSensorReg8(kRegReadoutMode, IsHardwareBinActive() ? kBinnedReadout : 0);
    WriteFPGAReg(fpga::kStartX.address, Readout().firstImageColumn);
    WriteFPGAReg(fpga::kStartY.address, Readout().firstImageLine);
    WriteWindowSize();
    WriteFpgaSizeBytes();
}

void LarchCamera::Set16Bit() {
    const bool fullDepth = !IsHighSpeedReadout();
    WriteSensorReg8(kRegOutputDepth, edition.output10Bit | (fullDepth ? kOutput12BitFlag : 0));
    WriteSensorReg8(kRegAdcDepth, fullDepth && !IsHardwareBinActive() ? 1 : 0);
    larch_fpga::WriteFormat(*this, fullDepth);
    iBandwidthConst = HostBandwidthConst();
}

bool LarchCamera::SetGain(int gain, bool isAuto) {
    if (edition.highGainThreshold) {
        return SetDualGain(gain, isAuto, *edition.highGainThreshold, kRegFineGain, 1);
    }
    StoreGain(gain, isAuto);
    WriteSensorField(kRegCoarseGain, iGain / 3);
    return true;
}

bool LarchCamera::SetWB(int red, int blue, bool isAuto) {
    StoreWB(red, blue, isAuto);
    return larch_fpga::WriteRedAndBlueGains(*this);
}

void LarchCamera::ChooseClock() {
    const bool normalRate = !IsHardwareBinActive() && !IsHighSpeedReadout();
    const bool highGain = edition.highGainThreshold && iGain > *edition.highGainThreshold;
    SetCMOSClk(Readout().clock, (normalRate ? 1 : 0) | (highGain ? kHighGainBit : 0));
}

void LarchCamera::ProgramLineLength(int percent) {
    larch_fpga::ProgramLineLength(*this, iBandwidthConst, FrameLines(), iPkgMin, percent);
}

bool LarchCamera::SetExp(int64_t us, bool isAuto) {
    StoreExposure(us, isAuto);
    if (const bool isLong = lExposure >= kLongExposureUs; isLong != bLongExpMode) {
        SwitchLongExpMode(isLong);
    }
    CalcFrameTime();
    return ProgramShutter(edition.firstShutterLine);
}

void LarchCamera::SwitchLongExpMode(bool on) {
    const auto bus = LockBus();
    if (on) {
        EnterLongExpMode({});
        larch_fpga::Run(*this);
        if (edition.idlesInLongExposure) {
            SetFPGABits(fpga::kSensorIdle);
        }
    } else {
        LeaveLongExpMode({});
        if (edition.idlesInLongExposure) {
            ClearFPGABits(fpga::kSensorIdle);
        }
        larch_fpga::Run(*this);
        ChooseClock();
    }
}

void LarchCamera::RunLongExposure(LongExposure& exposure) {
    if (edition.idlesInLongExposure) {
        WriteSensorReg8(kRegLongExposure, kInsideLongExposure);
    }
    larch_fpga::Expose(*this, exposure);
    if (edition.idlesInLongExposure) {
        WriteSensorReg8(kRegLongExposure, kOutsideLongExposure);
    }
    larch_fpga::EndExposure(*this);
}

}  // namespace oru
