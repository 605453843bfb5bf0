// The fixed register sequences of the Aspen sensor. A failed write does not end one.
#pragma once

#include <span>

#include "cameras/pine/aspen_registers.h"
#include "core/camera_base.h"

namespace oru {

class CCameraPython : public virtual CCameraBase {
protected:
    // The start-up, in this order, of a sensor that is held in reset.
    void InitSensorRegs1() { WriteFields(aspen::kInit1Fields); }
    void InitSensorRegs2() { WriteFields(aspen::kInit2Fields); }
    void InitSensorRegs3();
    void EnableSensor() { WriteFields(aspen::kEnableFields); }
    void DisableSensor() { WriteFields(aspen::kDisableFields); }

    // Both leave the readout stopped.
    void SetNormalReadout() { LoadReadout(aspen::kNormalReadout); }
    void SetHighSpeedReadout() { LoadReadout(aspen::kHighSpeedReadout); }

    void WriteField(aspen::BitField field, uint16_t value);
    void WriteFields(std::span<const aspen::FieldRow> rows);

private:
    void LoadReadout(const aspen::Readout& readout);
    void LoadProgram(aspen::Program program, aspen::BitField pointer);
};

}  // namespace oru
