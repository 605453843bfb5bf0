#include "cameras/juniper/juniper_camera.h"

#include "cameras/juniper/juniper_registers.h"
#include "cameras/juniper/short_wait_capture.h"

namespace oru {

using namespace cropped;
using namespace juniper;

namespace {

constexpr int kUsb3Const = 383'445;
constexpr int kFirstImageColumn = 120;  // unbinned

}  // namespace

JuniperCamera::JuniperCamera(const JuniperEdition& record)
    : CroppedCamera(record.info, kUsb3Const, kShortWaitCapture), edition(record) {}

bool JuniperCamera::InitSensorAndFpga() {
    WriteSensorTable8(g_regJuniperInit);
    ResetFpga();
    if (!TestAndSetUpFpga()) {
        return false;
    }
    WriteUnityChannelGains();
    LongExpOff();
    StartCooling();

    ReapplyImageControls();
    if (!bUSB3Host) {
        iLongExpThresholdUs = edition.usb2LongExpThresholdUs;
    }
    SetCMOSClk();
    InitSensorMode();
    StartTiming();
    WriteSensorReg8(kRegRunControl, kStopped);
    return true;
}

const ReadoutMode& JuniperCamera::Mode() const {
    if (IsHardwareBinActive()) {
        return iBin == 3 ? kBin3Mode : kBin2Mode;
    }
    return IsHighSpeedReadout() ? kHighSpeedMode : kNormalMode;
}

void JuniperCamera::InitSensorMode() {
    const ReadoutMode& mode = Mode();
    iPkgMin = mode.minLineClocks;
    WriteSensorTable8(mode.table);
    UpdateFPGAReg(fpga::kBinMode.reg, fpga::kBinMode.mask, mode.fpgaBinBits);
}

void JuniperCamera::ProgramRegion(const Region& region) {
    const bool newMode = (bHardwareBin && region.bin != iBin) || region.format != iImgFormat;
    StoreRegion(region);
    if (newMode) {
        InitSensorMode();
    }
    Set16Bit(!IsHighSpeedReadout());
    CentreWindow();
    Cam_SetResolution();
    SetCMOSClk();
    ReapplyTiming();
}

bool JuniperCamera::SetStartPos(int x, int y) {
    StoreCroppedStartPos(x, y);
    SetExp(lExposure, bAutoExp);
    SetFPGAStartX((iStartX + kFirstImageColumn) / GetGeometry().sensorBin);
    SetFPGAStartY(Mode().firstImageLine);
    if (IsCaptureThreadAlive()) {
        HoldOutput(true);
    }
    WriteSensorField(kRegWindowY, iStartY);
    if (IsCaptureThreadAlive()) {
        HoldOutput(false);
    }
    return true;
}

void JuniperCamera::Cam_SetResolution() {
    Log("Cam_SetResolution", "SetResolution!\n");
    WriteSensorField(kRegVerticalMargin, (model.iMaxHeight - SensorRows()) / 2);
    WriteFpgaSize();
}

bool JuniperCamera::SetHardwareBin(bool on) {
    return SwitchHardwareBin(on, [this] { InitSensorMode(); });
}

bool JuniperCamera::SetHighSpeedMode(bool on) {
    return SwitchHighSpeed(on, [this] {
        InitSensorMode();
        ReapplyRegion();
    });
}

bool JuniperCamera::SetGain(int gain, bool isAuto) {
    StoreGain(gain, isAuto);
    const Gain codes = GainCodes(iGain);
    WriteSensorField(kRegAnalogueGain, codes.analogueCode);
    WriteSensorReg8(kRegDigitalGain, codes.digitalSteps);
    return true;
}

int JuniperCamera::FrameLines() const {
    return SensorRows() + Mode().blankLines;
}

int JuniperCamera::PacedLines() const {
    return Rows() + Mode().blankLines;
}

void JuniperCamera::ProgramLineLength(int percent) {
    FitLineLength();
    WriteFpgaLineLength();
    LogLineLength(percent, Rows() + kNormalMode.blankLines);
}

int JuniperCamera::ShutterOverheadClocks() const {
    if (!IsHardwareBinActive() && !IsHighSpeedReadout()) {
        return 209;
    }
    return iBin == 3 ? 135 : 157;
}

bool JuniperCamera::SetExp(int64_t us, bool isAuto) {
    if (IsTriggerCaptureRunning()) {
        return false;
    }
    StoreExposure(us, isAuto);
    const bool isLong = lExposure >= iLongExpThresholdUs;
    if (isLong && !bLongExpMode) {
        EnterLongExpMode();
    } else if (!isLong && bLongExpMode && !IsCaptureThreadAlive()) {
        LeaveLongExpMode();  // a running thread does this itself, between two frames
    }
    CalcMaxFPS();
    if (model.hasFrameBuffer) {
        WriteFpgaExposure();
    }
    return ProgramShutter(ApplyExposureMode(), ShutterOverheadClocks());
}

// A thread that is stopped reads no further frame, and an exposure may be set just as it ends.
// Neither may leave the next capture to time a short exposure as a long one.
void JuniperCamera::WorkingFunc(const RunFlag& run) {
    LeaveLongExpModeIfDue();
    CroppedCamera::WorkingFunc(run);
    LeaveLongExpModeIfDue();
}

void JuniperCamera::RunLongExposure(LongExposure& exposure) {
    SetFPGABits(fpga::kSoftTrigger);
    WriteSensorReg8(kRegRunControl, kExposing);
    SleepMs(50);
    IdleDuring(exposure);
    SleepMs(150);
    WriteSensorReg8(kRegRunControl, kRunning);
    SleepMs(200);
    EndIdleExposure();
}

void JuniperCamera::AfterLongFrame(const LongExposure& exposure) {
    LeaveLongExpModeIfDue();
    exposure.LogFrame();
}

void JuniperCamera::LeaveLongExpModeIfDue() {
    const auto lock = csControl.ForWorker();
    if (bLongExpMode && lExposure < iLongExpThresholdUs) {
        LeaveLongExpMode();
        SetExp(lExposure, bAutoExp);  // so far it is programmed for the mode just left
    }
}

}  // namespace oru
