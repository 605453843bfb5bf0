// Acacia's readout modes and its window.
#include "cameras/acacia/acacia_camera.h"
#include "cameras/acacia/acacia_registers.h"

namespace oru {

using namespace acacia;

namespace {

// Where the image begins in what the sensor sends.
constexpr int kFpgaStartX = 60;
constexpr int kFpgaStartY = 13;
constexpr int kBin2FpgaStartY = 8;
constexpr int kBin3FpgaStartY = 6;

// The sensor's own numbers for the window's rows are higher by these.
constexpr int kWindowStartMargin = 32;
// Four more than the start margin, so the sensor reads four rows beyond those of the image.
constexpr int kWindowEndMargin = 36;

}  // namespace

void AcaciaCamera::ProgramRegion(const Region& region) {
    // Must be worked out before StoreRegion takes over the new bin and format, or there would be
    // no difference left to see. While hardware binning is off, a new bin alone needs no other
    // readout mode.
    const bool modeChanges = (bHardwareBin && region.bin != iBin) || region.format != iImgFormat;
    StoreRegion(region);
    // The sensor is in standby between captures. It is woken for these writes and sent back at the
    // end, and neither table touches the readout mode.
    WriteSensorTable16(kWakeTable);
    iBandwidthConst = HostBandwidthConst();
    if (modeChanges) {
        InitSensorBinning();
    }
    CentreWindow();
    Cam_SetResolution();
    ReapplyTiming();
    WriteSensorTable16(kStandbyTable);
}

void AcaciaCamera::InitSensorBinning() {
    constexpr const char* kName = "InitSensorBinning";
    const auto writeImageStart = [this](int line) {
        WriteFPGAReg(fpga::kStartX.address, kFpgaStartX);
        WriteFPGAReg(fpga::kStartY.address, line);
    };
    const AcaciaLineClocks& clocks = edition.minLineClocks;
    const int sensorBin = GetGeometry().sensorBin;

    const FpgaLatch latch(*this);
    // Binning takes precedence over high speed. With hardware binning, bin 4 has a sensor bin of 2
    // and so loads the bin 2 table.
    if (sensorBin > 1) {
        WriteSensorTable16(sensorBin == 2 ? kBin2Table : kBin3Table);
        writeImageStart(sensorBin == 2 ? kBin2FpgaStartY : kBin3FpgaStartY);
        WriteFpgaFormat(false);
        iPkgMin = clocks.binned;
        Log(kName, "-----Binning %d-------\n", sensorBin);
    } else if (IsHighSpeedReadout()) {
        WriteSensorTable16(k10BitTable);
        WriteFpgaFormat(false);
        iPkgMin = clocks.highSpeed;
        Log(kName, "-----Binning 1 10bit-------\n");
        writeImageStart(kFpgaStartY);
    } else {
        WriteSensorTable16(k12BitTable);
        WriteFpgaFormat(true);
        iPkgMin = b16Bit ? clocks.output16Bit : clocks.output8Bit;
        Log(kName, "-----Binning 1 12bit-------\n");
        writeImageStart(kFpgaStartY);
    }
}

// A binned image begins one line earlier once the frame is as long as the unbinned window.
int AcaciaCamera::BinnedFpgaStartY(int frameLines) const {
    const int line = iBin == 2 ? kBin2FpgaStartY : kBin3FpgaStartY;  // bin 4 goes with bin 3 here
    return frameLines < iHeight * iBin + 48 ? line : line - 1;
}

void AcaciaCamera::Cam_SetResolution() {
    LogWindow();
    const FpgaLatch latch(*this);
    WriteRowWindow(iStartY * iBin);  // SetStartPos sets the true row before any frame is taken
    for (const HeightRegister& reg : kHeightRegisters) {
        WriteSensorReg16(reg.address, iHeight * iBin + reg.lines);
    }
    WriteFpgaSizeBytes();
}

// `firstRow` counts unbinned rows. A full window from row 0 is written as 32 to 3520 + 36 = 3556.
void AcaciaCamera::WriteRowWindow(int firstRow) {
    WriteSensorReg16(kRegWindowStart, firstRow + kWindowStartMargin);
    WriteSensorReg16(kRegWindowEnd, firstRow + iHeight * iBin + kWindowEndMargin);
}

bool AcaciaCamera::SetStartPos(int x, int y) {
    // The column steps are multiples of the sensor bin, so the division below leaves no remainder:
    // 126 at a sensor bin of 3 becomes 42 + 60 = 102.
    StoreStartPos(x, y, iBin == 3 ? 6 : 4, 2);
    Log("SetStartPos", "startPos: (%d, %d)\n", iStartX, iStartY);
    SetFPGAStartX(iStartX / GetGeometry().sensorBin + kFpgaStartX);
    const bool capturing = IsCaptureThreadAlive();
    if (capturing) {
        HoldOutput();
    }
    WriteRowWindow(iStartY);
    // The output is opened again only if it was held above; without a capture it is left alone.
    return !capturing || OpenOutput();
}

bool AcaciaCamera::SetHardwareBin(bool on) {
    // Compared before the switch, since the callback may run when the flag already has its new
    // value.
    const bool changes = on != bHardwareBin;
    return SwitchHardwareBin(on, [&] {
        if (changes) {
            InitSensorBinning();
        }
    });
}

bool AcaciaCamera::SetHighSpeedMode(bool on) {
    return SwitchHighSpeed(on, [this] {
        InitSensorBinning();
        Cam_SetResolution();
        // Has to follow Cam_SetResolution, which writes a provisional first row.
        SetStartPos(iStartX, iStartY);
        SetExp(lExposure, bAutoExp);
        SetGain(iGain, bAutoGain);
        SetFPSPerc(iBandwidthPerc, bAutoFPS);
    });
}

}  // namespace oru
