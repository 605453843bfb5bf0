// Where the Poplar and Willow sensors differ in more than numbers, which is mostly the window.
#include "cameras/poplar/poplar_camera.h"

#include <algorithm>

#include "cameras/poplar/poplar_registers.h"

namespace oru {

using namespace poplar;

namespace {

constexpr int kColumnStep = 12;
constexpr int kRowStep = 4;
constexpr int kFpgaStartX = 48;
constexpr const char* kTrimLog = "Crop H-Trimming Start:%d, End:%d, HMAXmin:%d.\n";

// The columns that the sensor reads out.
struct Trim {
    int End() const { return start + width; }

    int start;
    int width;
};

// Rounds the start down to a multiple of 12 and adds the sensor's first image column: 100 with 48
// gives 96 + 48 = 144. Windows under 36 columns are still read out 36 wide.
constexpr Trim TrimFor(int startX, int columns, int firstImageColumn) {
    constexpr int kNarrowest = 36;
    return {startX / kColumnStep * kColumnStep + firstImageColumn, std::max(columns, kNarrowest)};
}

void WriteCrop(CCameraFX3& camera, const Trim& trim, int position) {
    camera.WriteSensorField(kRegTrimStart, trim.start);
    camera.WriteSensorField(kRegTrimEnd, trim.End());
    camera.WriteSensorField(kRegVerticalPosition, position);
}

}  // namespace

bool PoplarCamera::SetHighSpeedMode(bool on) {
    // In 16-bit format the flag is only stored; InitSensorMode picks it up when ProgramRegion next
    // changes the format.
    if (b16Bit) {
        bHighSpeed = on;
        return true;
    }
    return PoplarBase::SetHighSpeedMode(on);
}

void PoplarCamera::MoveWindow(int x, int y) {
    constexpr int kFirstImageColumn = 48;
    constexpr int kFullFrameLines = 1444;
    StoreStartPos(x, y, kColumnStep, kRowStep);
    const Trim trim = TrimFor(iStartX, Columns(), kFirstImageColumn);
    // The vertical registers count in steps of four rows. With 1000 of 2822 rows, the cut is
    // min(1822, 1411) / 4 = 352, and the log shows 1444 - 352 = 1092 lines.
    const int position = iStartY / kRowStep;
    // The sensor reads out half of its rows at least.
    const int cut = std::min(model.iMaxHeight - Rows(), model.iMaxHeight / 2) / kRowStep;

    // Goes to the log alone; the line length in use is bounded by iPkgMin. In high-speed mode the
    // floor of 706 holds up to 2576 columns, and 4144 columns give 1098.
    const int shortestLine = bHighSpeed ? std::max(trim.width / 4 + 62, 706) : 1730;
    Log("SetStartPos", "Crop V-Win Cut:%d, Pos:%d, VMAXmin:%d.\n", cut, position,
        kFullFrameLines - cut);
    Log("SetStartPos", kTrimLog, trim.start, trim.End(), shortestLine);

    const SensorHold hold(*this, kRegHold);
    WriteSensorTable8(kPoplarCropTable);
    WriteCrop(*this, trim, position);
    WriteSensorField(kRegVerticalCut, cut);
}

void PoplarCamera::WriteWindowSize() {
    constexpr int kFpgaStartY = 2;
    {
        // The braces end the hold before the FPGA's start is written.
        const SensorHold hold(*this, kRegHold);
        WriteFrameHeights();
    }
    SetFPGAStartX(kFpgaStartX);
    SetFPGAStartY(kFpgaStartY);
}

void WillowCamera::MoveWindow(int x, int y) {
    constexpr int kFirstImageColumn = 96;
    constexpr int kFpgaStartY = 4;
    StoreStartPos(x, y, kColumnStep, 1);
    const Trim trim = TrimFor(iStartX, Columns(), kFirstImageColumn);
    const int position = iStartY / kRowStep;

    // Also for the log alone, in sensor clocks until the division by 3.6: 8288 columns in normal
    // mode give 2158, logged as 599.
    const int shortestLine =
        bHighSpeed ? std::max(5 * trim.width / 24 + 83, 842) : std::max(trim.width / 4 + 86, 1108);
    Log("SetStartPos", "Crop V-Win Cut:%d, Pos:%d.\n", 0, position);
    Log("SetStartPos", kTrimLog, trim.start, trim.End(), Trunc(Single(shortestLine) / 3.6F));

    SetFPGAStartX(kFpgaStartX);
    SetFPGAStartY(kFpgaStartY);
    const SensorHold hold(*this, kRegHold);
    WriteSensorTable8(kWillowCropTable);
    WriteCrop(*this, trim, position);
}

void WillowCamera::WriteWindowSize() {
    const SensorHold hold(*this, kRegHold);
    WriteSensorTable8(kWillowCropTable);
    // The cut depends on the size alone, so it is set here and not in MoveWindow: 2822 rows give
    // 2822 / 4 = 705.
    WriteSensorField(kRegVerticalCut, (model.iMaxHeight - Rows()) / kRowStep);
    WriteFrameHeights();
}

float WillowCamera::LoggedFrameRate() const {
    constexpr int kExtraRows = 220;
    return FrameRateOf(Rows() + kExtraRows);
}

float WillowCamera::MaxSensorFrameRate() const {
    // Without the buffer the rate comes from iFrameTimeUs, so CalcFrameTime has to run first.
    return Single(bDDRBuffer ? iCMOSClk * 1000.0 / (iPkg * TimedRows()) : 1e6 / iFrameTimeUs);
}

}  // namespace oru
