// The cooler: its thread, its regulation and its drive.
#include "cooling/camera_cool.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/clock.h"

namespace oru {
namespace {

constexpr int kDefaultLowestCode = 40;
constexpr int kMinTarget = -40;  // °C
constexpr int kMaxTarget = 30;

constexpr int kStartDelayMs = 200;
constexpr int kReadingsPerStep = 2;
constexpr int kBeforeReadingMs = 200;
constexpr int kAfterReadingMs = 1600;

constexpr float kFastCooling = -0.2f;  // °C/s
constexpr float kNearTarget = 0.4f;    // °C
// One drive code is at most 1.3 % of the power, so this serves outputs down to 0.007 %.
constexpr int kMaxPowerSteps = 200;

// °C/s. A reading that moves faster is a glitch.
float RateLimit(std::string_view displayName) {
    return displayName.find("ORUBirch") != std::string_view::npos ? 0.11f : 2.0f;
}

}  // namespace

CCameraCool::CCameraCool() {
    bCooler = true;
    InitCooling(kDefaultLowestCode);
    thrAutoTemp.SetFunc([this](const RunFlag& run) { AutoTempFunc(run); });
}

CCameraCool::~CCameraCool() {
    StopAutoTempThr();
}

void CCameraCool::InitCooling(int lowestCode) {
    const std::lock_guard lock(csCooler);
    fullPower = NearestCoolerPoint(lowestCode);
    DebugLog("CCameraCool::InitCooling", "DA_Min:%.2f, I_Max:%.2f\n",
             static_cast<float>(fullPower.code), fullPower.amps);
}

void CCameraCool::StartCooling() {
    if (iStartLowestCode != 0) {
        InitCooling(iStartLowestCode);
    }
    thrAutoTemp.Start();
    const std::lock_guard lock(csCooler);
    SetPowerPerc(0);
    PID_init(false, iTargetTemp);
}

void CCameraCool::CloseCamera() {
    StopAutoTempThr();
    // Nothing regulates the cooler from here on, so a switch-off that was missed gets another try.
    // The capture thread may have been resetting or reconnecting the device just then. A camera
    // that has stopped answering would only make the close wait.
    if (MissedLastDrive() && !IsUnresponsive()) {
        StopCapture();
        ReopenDevice();
        const std::lock_guard lock(csCooler);
        SetPowerPerc(0);
    }
    CCameraBase::CloseCamera();
}

bool CCameraCool::MissedLastDrive() {
    const std::lock_guard lock(csCooler);
    return iLastDA != iDA;
}

void CCameraCool::StopAutoTempThr() {
    constexpr const char* kName = "CCameraCool::StopAutoTempThr";
    DebugLog(kName, "AutoTempThr wait >\n");
    thrAutoTemp.Stop();
    DebugLog(kName, "AutoTempThr wait <\n");
}

float CCameraCool::GetTemperature() {
    return thrAutoTemp.IsAlive() && bThreadHasReading ? fTemperature.Get()
                                                      : CCameraBase::GetTemperature();
}

void CCameraCool::AutoTempFunc(const RunFlag& run) {
    constexpr const char* kName = "AutoTempFunc";
    DebugLog(kName, "Thread AutoTemp start!\n");
    // Readers are answered from fTemperature from here on, and the first step regulates by it.
    ReadTemperature();
    bThreadHasReading = true;
    run.Pause(kStartDelayMs);
    while (run.IsSet()) {
        {
            const std::lock_guard lock(csCooler);
            AutoTemp(fTemperature);
        }
        for (int i = 0; i < kReadingsPerStep && run.Pause(kBeforeReadingMs); ++i) {
            ReadTemperature();
            run.Pause(kAfterReadingMs);
        }
    }
    bThreadHasReading = false;
    const std::lock_guard lock(csCooler);
    SetPowerPerc(0);
    DebugLog(kName, "Thread AutoTemp Exit! Cooler is turned off\n");
}

void CCameraCool::PID_init(bool on, int target) {
    bCoolerOn = on;
    iTargetTemp = std::clamp(target, kMinTarget, kMaxTarget);
    regulator = {};
    DebugLog("CCameraCool::PID_init", "p%.2f d%.2f\n", CoolerPid::fKp, CoolerPid::fKd);
}

void CCameraCool::AutoTemp(float temperature) {
    const std::optional<float> rate =
        rateFilter.Take(temperature, TickMs(), RateLimit(model.name.pszDisplayName));
    if (iLastDA != iDA) {
        SetPowerPerc(fCoolPowerPerc);  // at rest or at a limit, nothing below would send it again
    }
    if (!bCoolerOn) {
        return;
    }
    const float error = iTargetTemp - temperature;
    if (!rate || (error < 0 && *rate < kFastCooling)) {
        return;
    }
    const float output = regulator.Step(iTargetTemp, temperature);
    if (output != 0 && std::abs(error) > kNearTarget) {
        StepPowerToNextCode(output);
    } else {
        SetPowerPerc(fCoolPowerPerc - output);
    }
}

// Away from the target every step has to tell, so the output is applied until the drive moves.
void CCameraCool::StepPowerToNextCode(float output) {
    const int before = iDA;
    float percent = fCoolPowerPerc;
    for (int step = 0; step < kMaxPowerSteps && iDA == before; ++step) {
        if (output < 0 ? percent >= 100 : percent <= 0) {
            return;
        }
        percent -= output;
        if (!SetPowerPerc(percent)) {
            return;
        }
    }
}

bool CCameraCool::SetPowerPerc(float percent) {
    const bool fanSet = !HasFanSwitch() || SetFan(percent > 0);
    percent = std::clamp(percent, 0.0f, 100.0f);
    const int code = CurrentToDA(fullPower.amps * percent / 100, fullPower.code);
    DebugLog("CCameraCool::SetPowerPerc", "fIPerc%.2f iDA%d \n", percent, code);
    const bool driveSet = SetDA(code);
    fCoolPowerPerc = percent;
    return fanSet && driveSet;
}

bool CCameraCool::SetDA(int code) {
    const bool throughFpga = model.iCoolerFPGA == 1;
    iDA = throughFpga ? FpgaDriveLevel(code) : code;
    if (iDA == iLastDA) {
        return true;
    }
    DebugLog("CCameraCool::SetDA", "Set DA %d \n", iDA);
    // The table's codes give levels from 14 to 216, so none needs limiting for the register.
    const bool sent = throughFpga
                          ? WriteFPGAReg(fpga::kCoolerDrive, iDA)
                          : SendRequest({request::kCoolerDrive, static_cast<uint16_t>(iDA)});
    // A request that timed out may still have arrived, so the earlier drive is in doubt too.
    iLastDA = sent ? iDA : -1;
    return sent;
}

}  // namespace oru
