#pragma once

#include <cstdint>
#include <mutex>

#include "cooling/cooler_table.h"
#include "cooling/regulator.h"
#include "core/camera_base.h"
#include "platform/shared.h"

namespace oru {

// A camera with a regulated cooler, a fan and perhaps an anti-dew heater. A cooled model derives
// from this class and from its sensor's; the two share one CCameraBase.
class CCameraCool : public virtual CCameraBase {
public:
    ~CCameraCool() override;

    void CloseCamera() override;
    ORUResult SetControlValue(int control, int32_t value, bool isAuto) override;
    ORUResult GetControlValue(int control, int32_t* value, bool* isAuto) override;
    float GetTemperature() override;

protected:
    CCameraCool();

    // Limits the drive to the table's row nearest to `lowestCode`. Lower codes cool harder.
    void InitCooling(int lowestCode);
    void StartCooling() override;

    // Where set, StartCooling first limits the drive to this code (see InitCooling).
    int iStartLowestCode = 0;

private:
    // The cooler's thread. It never takes csControl.
    void AutoTempFunc(const RunFlag& run);
    void StopAutoTempThr();
    bool MissedLastDrive();

    // These run under csCooler. A bool result is false when the camera missed a write.
    void PID_init(bool on, int target);
    void AutoTemp(float temperature);
    void StepPowerToNextCode(float output);
    bool SetPowerPerc(float percent);
    bool SetDA(int code);

    bool HasFanSwitch() const;
    bool SetFan(bool on);
    bool GetFan();
    void SetLensHeat(bool on);
    bool GetLensHeat();

    std::mutex csCooler;      // guards the five below, and changes to the cooler's ThermalState
    CoolerPoint fullPower{};  // the drive at 100 %
    int iDA = -1;             // the drive last asked for, on the camera's own scale
    int iLastDA = -1;         // the drive that the camera is known to have; -1 when none is
    RateFilter rateFilter;
    CoolerPid regulator;

    ThreadCtrl thrAutoTemp;
    // Set once the thread has read the temperature, cleared when it ends. Before that,
    // fTemperature may be a placeholder.
    Shared<bool> bThreadHasReading;
};

}  // namespace oru
