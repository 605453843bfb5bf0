// Keeps the camera's dark frame and hot-pixel map loaded, and in line with its region.
#include <istream>
#include <utility>

#include "core/camera_base.h"
#include "platform/input_file.h"

namespace oru {
namespace {

constexpr size_t kMaxStoredPath = 255;

}  // namespace

DarkFileResult CCameraBase::LoadBMPFromFile(const std::string& path) {
    constexpr const char* kName = "CCameraBase::LoadBMPFromFile";
    InputFile file(path);
    switch (file.Opening()) {
    case FileOpening::kOpened:
        break;
    case FileOpening::kNotRegular:
        // Like a file of the wrong kind: the dark frame in use, if any, stays.
        DebugLog(kName, "%s is not a regular file\n", path);
        return DarkFileResult::kBadFormat;
    case FileOpening::kMissing:
    case FileOpening::kRefused:
        DisableDarkSubtract();
        DebugLog(kName, "Open file %s failed!\n", path);
        return DarkFileResult::kCannotOpen;
    }
    std::istream stream(&file);
    std::vector<uint8_t> pixels;
    const DarkFileResult result = ReadDarkFile(stream, model.iMaxWidth, model.iMaxHeight, pixels);
    if (result != DarkFileResult::kLoaded) {
        return result;
    }
    // Only now, so that a slow disk does not hold up the capture threads.
    const std::lock_guard lock(csControl);
    pipeline.darkFrame.Load(std::move(pixels), model.iMaxWidth, GetSensorWindow());
    bCutDark = true;
    szBMPPath = path.substr(0, kMaxStoredPath);
    DebugLog(kName, "Open file %s --> succeed!\n", path);
    return result;
}

void CCameraBase::DisableDarkSubtract() {
    const std::lock_guard lock(csControl);
    bCutDark = false;
    pipeline.darkFrame.Clear();
}

void CCameraBase::SetHPCStates() {
    bHPCOn = LoadHPCTable();
    RemapCorrections();
    DebugLog("CCameraBase::SetHPCStates",
             bHPCOn ? "Load HPC table success\n" : "Load HPC table error\n");
}

SensorWindow CCameraBase::GetSensorWindow() const {
    const FrameGeometry geometry = GetGeometry();
    return {
        .startX = iStartX,
        .startY = iStartY,
        .wireWidth = geometry.WireWidth(),
        .wireHeight = geometry.WireHeight(),
        .sensorBin = geometry.sensorBin,
        .bBinSum = model.bBinSum,
        .offsets = model.binBayerOffsets.at(iBin - 1),
    };
}

void CCameraBase::RemapCorrections() {
    const SensorWindow window = GetSensorWindow();
    if (bHPCOn) {
        pipeline.hotPixels.AdjustHPCTable(window);
    }
    pipeline.darkFrame.AdjustDarkBuff(window);
}

}  // namespace oru
