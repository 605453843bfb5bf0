// The windows of the Quince, Sumac, Teak and Walnut sensors.
#include "cameras/poplar/quince_camera.h"

#include <algorithm>

namespace oru {

using namespace quince;

namespace {

// Rows that the sensor reads out beyond the window's.
constexpr int kMarginRows = 22;
// TeakCamera adds this margin at both of its bins, WalnutCamera only while the sensor itself bins.
constexpr int kBinnedMarginRows = 24;

// Division truncates, so this rounds down only for values of zero or more: RoundDown(100, 12)
// gives 96.
constexpr int RoundDown(int value, int step) {
    return value / step * step;
}

// Quince's window cannot start before column 48 or row 176.
constexpr int QuinceWindowX(int startX) {
    // The limit comes after the rounding and keeps the grid, since 48 is a multiple of 12, as 176
    // is of 4 for the rows.
    return std::max(RoundDown(startX, 12), 48);
}

constexpr int QuinceWindowY(int startY) {
    return std::max(RoundDown(startY, 4), 176);
}

// Counts two for each image row. A height of 1080 from startY 0 gives 176 + 2160 + 208 = 2544; a
// height of 2160 would give 4704 and is capped at 4640.
constexpr int QuinceReadoutEnd(int startY, int binnedHeight) {
    return std::min(QuinceWindowY(startY) + 2 * binnedHeight + 208, 4640);
}

}  // namespace

bool QuinceCamera::SetHighSpeedMode(bool on) {
    return WithCaptureStopped([&] {
        bHighSpeed = on;
        InitSensorMode();
        ReapplyRegion();
    });
}

bool QuinceCamera::SetStartPos(int x, int y) {
    constexpr int kFpgaStartX = 8;
    // Steps of 1 leave the stored position off the sensor's grid. Only the register values are
    // rounded: a stored x of 100 is written as 96.
    StoreStartPos(x, y, 1, 1);
    WriteFpgaStart(kFpgaStartX);
    const SensorHold hold(*this, kRegHold);
    WriteSensorStart(QuinceWindowX(iStartX), QuinceWindowY(iStartY));
    WriteSensorField(kRegSecondWindowY, QuinceWindowY(iStartY) + 1);
    WriteSensorTable8(kQuinceCropTable);
    // The end depends on both start and height, so WriteWindowSize has to write it too.
    WriteSensorField(kRegReadoutEnd, QuinceReadoutEnd(iStartY, iHeight));
    return true;
}

void QuinceCamera::WriteWindowSize() {
    constexpr int kWidthStep = 24;
    // Rounds up, so that no wanted column is lost: 1000 becomes 1008. The sensor is then given one
    // more step, 1032.
    const int width = RoundDown(Columns() + kWidthStep - 1, kWidthStep);
    Log("Cam_SetResolution", "SetResolution: iWidth:%d, iHeight:%d\n", Columns(), Rows());
    WriteFpgaFrameSize();
    Log("Cam_SetResolution", "SetResolution: iSensorWidth:%d, iSensorHeight:%d\n", width, Rows());

    const SensorHold hold(*this, kRegHold);
    WriteSensorSize(width + kWidthStep, Rows());
    WriteSensorField(kRegSecondWindowHeight, Rows());
    WriteSensorField(kRegOutputHeight, Rows());
    WriteSensorField(kRegReadoutEnd, QuinceReadoutEnd(iStartY, iHeight));
}

bool SumacCamera::SetStartPos(int x, int y) {
    constexpr int kFirstImageColumn = 36;
    constexpr int kFirstImageRow = 60;
    // Aligned after it is limited, so that a window at the edge is aligned too.
    StoreStartPos(x, y, 1, 1);
    StoreStartPos(iStartX, iStartY, 12, 4);
    WriteFpgaStart(0);
    const SensorHold hold(*this, kRegHold);
    // 36 is a multiple of 12 and 60 of 4, so the offsets keep the alignment made above.
    WriteSensorStart(iStartX + kFirstImageColumn, iStartY + kFirstImageRow);
    return true;
}

void SumacCamera::WriteWindowSize() {
    const SensorHold hold(*this, kRegHold);
    WriteSensorSize(Columns(), Rows() + kMarginRows);
}

// It stays where it is if its binned size fits there.
void TeakCamera::PlaceWindow() {
    if (iStartX + iWidth <= model.iMaxWidth && iStartY + iHeight <= model.iMaxHeight) {
        SetStartPos(iStartX, iStartY);
    } else {
        CentreWindow();
    }
}

bool TeakCamera::SetStartPos(int x, int y) {
    StoreStartPos(x, y, 6, 2);
    WriteFpgaStart(0);
    const SensorHold hold(*this, kRegHold);
    // The steps of 6 columns and 2 rows become 12 and 4 in the registers.
    WriteSensorStart(2 * iStartX, 2 * iStartY);
    return true;
}

void TeakCamera::WriteWindowSize() {
    WriteFpgaFrameSize();
    const SensorHold hold(*this, kRegHold);
    // The margin is doubled along with the image: 1080 rows give 2 * (1080 + 24) = 2208.
    WriteSensorSize(2 * Columns(), 2 * (Rows() + kBinnedMarginRows));
}

bool WalnutCamera::SetHardwareBin(bool on) {
    return SwitchHardwareBin(on, [this] { InitSensorMode(); });
}

bool WalnutCamera::SetStartPos(int x, int y) {
    StoreStartPos(x, y, 4, 2);
    WriteFpgaStart(0);
    const SensorHold hold(*this, kRegHold);
    WriteSensorStart(iStartX, iStartY);
    return true;
}

void WalnutCamera::WriteWindowSize() {
    WriteFpgaFrameSize();
    const SensorHold hold(*this, kRegHold);
    // At bin 2 a height of 1090 gives 2180 + 24 = 2204 rows; unbinned, 2180 rows give 2202.
    WriteSensorSize(Columns(),
                    SensorRows() + (IsHardwareBinActive() ? kBinnedMarginRows : kMarginRows));
}

}  // namespace oru
