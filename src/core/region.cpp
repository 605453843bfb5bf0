// The region of interest: what is accepted, where it lies and what frames it gives.
#include <algorithm>
#include <limits>

#include "core/camera_base.h"

namespace oru {

// The rule is checked on unbinned pixels: at bin 2 a width of 4 covers 8 pixels and passes, while
// 6 covers 12 and fails.
bool CCameraBase::AcceptsRegion(const Region& region) const {
    return region.width * region.bin % 8 == 0 && region.height * region.bin % 2 == 0;
}

bool CCameraBase::SetResolution(const Region& region) {
    const std::lock_guard lock(csControl);
    // The list of bins is padded with 0, so a search alone would accept bin 0. The test for at
    // least 1 keeps it out, and with it a division by zero below.
    const bool knownBin =
        region.bin >= 1 && std::ranges::find(model.ucBins, region.bin) != model.ucBins.end();
    if (!knownBin || region.width < 1 || region.width > model.iMaxWidth / region.bin ||
        region.height < 1 || region.height > model.iMaxHeight / region.bin ||
        !AcceptsRegion(region)) {
        return false;
    }
    return WithCaptureStopped([&] { ProgramRegion(region); });
}

bool CCameraBase::MoveRegion(int x, int y) {
    const std::lock_guard lock(csControl);
    const auto unbinned = [this](int position) {
        // Far beyond any sensor, yet small enough that adding a size cannot overflow.
        constexpr int kFar = std::numeric_limits<int>::max() / (4 * kMaxBin);
        return std::clamp(position, -kFar, kFar) * iBin;
    };
    const bool moved = SetStartPos(unbinned(x), unbinned(y));
    RemapCorrections();
    return moved;
}

void CCameraBase::StoreRegion(const Region& region) {
    iWidth = region.width;
    iHeight = region.height;
    iBin = region.bin;
    iImgFormat = region.format;
    b16Bit = region.format == FMT_16BIT;
}

// The size and bin of the new region must be stored first, since the limit comes from them. With a
// sensor 1000 wide, a width of 200 at bin 2 and a step of 4, an x of 303 becomes 300 and one of
// 900 becomes 600.
void CCameraBase::StoreStartPos(int x, int y, int xStep, int yStep) {
    iStartX = std::min(std::max(x, 0) / xStep * xStep, model.iMaxWidth - iWidth * iBin);
    iStartY = std::min(std::max(y, 0) / yStep * yStep, model.iMaxHeight - iHeight * iBin);
}

void CCameraBase::CentreWindow() {
    SetStartPos((model.iMaxWidth - iWidth * iBin) / 2, (model.iMaxHeight - iHeight * iBin) / 2);
}

// The position is copied first, so SetStartPos gets the old one back whatever ProgramRegion does
// to it.
void CCameraBase::ReapplyRegion() {
    const int x = iStartX;
    const int y = iStartY;
    ProgramRegion({iWidth, iHeight, iBin, iImgFormat});
    SetStartPos(x, y);
}

FrameGeometry CCameraBase::GetGeometry() const {
    const int bin = iBin;
    // The table starts at bin 1, hence the subtraction. At bin 4 with a sensor factor of 2,
    // software is left a factor of 2; with hardware binning off it does all 4.
    const int sensorBin = bHardwareBin ? model.sensorBins.at(bin - 1) : 1;
    return {
        .width = iWidth,
        .height = iHeight,
        .sensorBin = sensorBin,
        .softwareBin = bin / sensorBin,
        .layout = b16Bit ? model.frameStyle.layout16 : SampleLayout::k8Bit,
        .format = iImgFormat,
    };
}

}  // namespace oru
