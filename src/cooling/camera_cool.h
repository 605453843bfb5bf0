#pragma once

#include <cstdint>
#include <mutex>

#include "core/camera_base.h"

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
};

}  // namespace oru
