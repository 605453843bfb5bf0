// Automatic exposure, gain and white balance: the steps, and the thread that runs them on short
// frames.
#include <algorithm>
#include <cstdlib>

#include "core/auto_steps.h"
#include "core/camera_base.h"

namespace oru {
namespace {

constexpr int kBandPercent = 15;
// Above this exposure gain is raised before the exposure, and the exposure cut before the gain.
constexpr int64_t kSlowExposureUs = 100'000;

// An exposure of very few lines moves in large steps, and would swing around the target.
bool MayChangeExposure(int expReg, int mean, int target) {
    // With a target of 100, the mean must be off by 45 at a register value of 0 or 1, and by 30 at
    // 2. From 3 upwards any difference will do.
    const int percent = expReg < 2 ? 45 : expReg < 3 ? 30 : 0;
    return std::abs(mean - target) >= target * percent / 100;
}

// One percent of a gain range of 0 to 600 is 6.
int GainStep(const ModelInfo& model, int percent) {
    return percent * (model.gain.iMax - model.gain.iMin) / 100;
}

void Brighten(CCameraBase& camera, int mean, int target) {
    const auto raiseGain = [&](int percent) {
        const int gain = camera.iGain + GainStep(camera.model, percent);
        camera.SetGain(std::min<int>(gain, camera.iAutoGainMax), camera.bAutoGain);
    };
    const int64_t exposure = camera.lExposure;
    // The shortfall is only partly made up in one step, to approach the target smoothly: 10,000 µs
    // with a target of 100 and a mean of 60 becomes 12,000. The caller's longest automatic
    // exposure caps it.
    const int64_t longer =
        std::min(exposure + exposure * (target - mean) / 200, int64_t{camera.iAutoExpMaxMs} * 1000);

    // AutoExpGain returns when neither setting is automatic, so with a fixed exposure the gain is
    // free to move.
    if (!camera.bAutoExp) {
        raiseGain(2);
    } else if (camera.bAutoGain && exposure > kSlowExposureUs) {
        raiseGain(1);
        // The exposure grows beyond the slow limit only once the gain has nothing left to give.
        if (camera.iGain == camera.iAutoGainMax) {
            camera.SetExp(longer, true);
        } else {
            // raiseGain reads iGain afresh, so this comes on top of the step above: 6 and then 12
            // on a range of 600.
            raiseGain(2);
        }
    } else {
        if (MayChangeExposure(camera.iExpReg, mean, target)) {
            camera.SetExp(longer, true);
        }
        if (camera.bAutoGain) {
            raiseGain(1);
        }
    }
}

void Darken(CCameraBase& camera, int mean, int target) {
    const int step = GainStep(camera.model, 1);
    const auto lowerGain = [&] { camera.SetGain(std::max(1, camera.iGain - step), true); };
    const int64_t exposure = camera.lExposure;
    // The divisor is twice that in Brighten, so the same error moves the exposure half as far:
    // 10,000 µs with a target of 100 and a mean of 140 becomes 9,000.
    const int64_t shorter = exposure - exposure * (mean - target) / 400;

    if (!camera.bAutoExp) {
        camera.SetGain(camera.iGain - step, true);
    } else if (exposure > kSlowExposureUs) {
        camera.SetExp(shorter, true);
    } else {
        if (MayChangeExposure(camera.iExpReg, mean, target)) {
            camera.SetExp(shorter, true);
        }
        if (camera.bAutoGain) {
            lowerGain();
            // So short an exposure has hardly any room left to shrink, so the gain takes a second
            // step down.
            if (camera.iExpReg < 3) {
                lowerGain();
            }
        }
    }
}

}  // namespace

void CCameraBase::AutoExpGain(std::span<const uint8_t> frame) {
    const auto lock = csControl.ForWorker();
    // Tested under the lock, or a step could undo the value that a caller has just fixed.
    if (!bAutoExp && !bAutoGain) {
        return;
    }
    const std::optional<int> mean = MeasureBrightness(frame, GetGeometry(), aeJitter);
    if (!mean) {
        return;
    }
    const int target = iDestBrightness;
    // A target of 100 gives a band of 15, so means from 85 to 115 change nothing and the settings
    // come to rest.
    const int band = target * kBandPercent / 100;
    if (*mean < target - band) {
        Brighten(*this, *mean, target);
    } else if (*mean > target + band) {
        Darken(*this, *mean, target);
    }
    DebugLog("CCameraBase::AutoExpGain", "Dest:%d Mean:%d  gain:%d exp:%llu reg:0x%x\n", target,
             *mean, iGain, lExposure, iExpReg);
}

void CCameraBase::AutoWB_RAW(std::span<const uint8_t> frame) {
    const auto lock = csControl.ForWorker();
    if (!model.bColor || !bAutoWB) {
        return;
    }
    const Colour colour = MeasureColour(pipeline.imgProc, frame, GetGeometry());
    const bool tooDark = std::max({colour.red, colour.green, colour.blue}) < 10;
    // In a very dark frame the ratio between channels says little. The tolerance is 10 percent
    // while exposure or gain is automatic, and 4 otherwise.
    if (tooDark || IsBalanced(colour, bAutoExp || bAutoGain ? 10 : 4)) {
        return;
    }
    const int red = BalanceChannel(iWB_R, colour.red, colour.green);
    const int blue = BalanceChannel(iWB_B, colour.blue, colour.green);
    DebugLog("CCameraBase::AutoWB_RAW", " IR:%d IB:%d\n", red, blue);
    SetWB(red, blue, true);
}

// Both steps measure the same frame, so the white balance does not yet see the effect of a new
// exposure.
void CCameraBase::AutoAdjust(std::span<const uint8_t> frame) {
    AutoExpGain(frame);
    AutoWB_RAW(frame);
}

void CCameraBase::SetGainExpFunc(const RunFlag& run) {
    constexpr int kPassesPerWhiteBalance = 4;
    int colourPasses = 0;
    for (run.Pause(200); run.IsSet(); run.Pause(100)) {
        // Long exposures and slow frames are passed over here. The loop's own pause still runs
        // after `continue`, so waiting for a shorter exposure does not spin.
        if (lExposure >= iAEExpLimitUs || iFrameTimeUs + int64_t{iXferTimeUs} >= iAEExpLimitUs) {
            continue;
        }
        // The capture thread may be refilling the buffer; parts of two frames measure as well.
        AutoExpGain(pAEFrame);
        // The counter stands last in the condition, so it advances only while white balance is
        // automatic. Every fourth such pass balances, at least 400 ms apart.
        if (model.bColor && bAutoWB && ++colourPasses % kPassesPerWhiteBalance == 0) {
            AutoWB_RAW(pAEFrame);
        }
    }
    DebugLog("SetGainExpFunc", "Thread SetGainExpFunc Exit!\n");
}

void CCameraBase::StartSetGainExpThr() {
    thrSetGainExp.Start();
}

void CCameraBase::StopSetGainExpThr() {
    thrSetGainExp.Stop();
}

}  // namespace oru
