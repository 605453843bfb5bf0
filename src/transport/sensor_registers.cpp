// The image sensor's registers.
#include "platform/clock.h"
#include "transport/camera_fx3.h"

namespace oru {
namespace {

using RegisterWrite = bool (CCameraFX3::*)(uint16_t, uint32_t);

bool RunTable(CCameraFX3& camera, RegisterWrite write, std::span<const RegTableRow> table) {
    bool written = true;
    for (const RegTableRow& row : table) {
        if (row.usAddr == REG_SLEEP) {
            // It lets the sensor take the rows before it, which a silent camera did not get.
            if (!camera.RefusesRequests()) {
                SleepMs(row.usValue);
            }
        } else {
            written = (camera.*write)(row.usAddr, row.usValue);
        }
    }
    return written;
}

}  // namespace

bool CCameraFX3::WriteSensorReg8(uint16_t reg, uint32_t value) {
    return SendRequest({request::kWriteSensor8, reg, static_cast<uint8_t>(value)});
}

bool CCameraFX3::ReadSensorReg8(uint16_t reg, uint8_t* value) {
    uint8_t reply = 0;
    const bool answered = ReadRequest({request::kReadSensor8, reg}, {&reply, 1});
    *value = answered ? reply : 0;
    return answered;
}

bool CCameraFX3::WriteSensorField(RegField field, uint32_t value) {
    const auto bus = LockBus();
    bool written = false;
    for (int i = 0; i < field.bytes; ++i) {
        written = WriteSensorReg8(field.address + i, FieldByte(field, value, i));
    }
    return written;
}

bool CCameraFX3::UpdateSensorReg8(uint16_t reg, uint8_t clear, uint8_t set) {
    const auto bus = LockBus();
    uint8_t value = 0;
    ReadSensorReg8(reg, &value);
    return WriteSensorReg8(reg, (value & ~clear) | set);
}

bool CCameraFX3::WriteSensorTable8(std::span<const RegTableRow> table) {
    return RunTable(*this, &CCameraFX3::WriteSensorReg8, table);
}

bool CCameraFX3::WriteSensorTable8(std::initializer_list<RegTableRow> table) {
    return WriteSensorTable8(std::span(table.begin(), table.size()));
}

bool CCameraFX3::WriteSensorReg16(uint16_t reg, uint32_t value) {
    return SendRequest({request::kWriteSensor16, reg, static_cast<uint16_t>(value)});
}

bool CCameraFX3::ReadSensorReg16(uint16_t reg, uint16_t* value) {
    std::array<uint8_t, 2> reply{};
    const bool answered = ReadRequest({request::kReadSensor16, reg}, reply);
    *value = answered ? reply[0] << 8 | reply[1] : 0;
    return answered;
}

bool CCameraFX3::WriteSensorRegBits16(uint16_t reg, uint8_t lowBit, uint8_t highBit,
                                      uint16_t value) {
    const auto bus = LockBus();
    uint16_t bits = 0;
    ReadSensorReg16(reg, &bits);
    for (int bit = lowBit; bit <= highBit && bit < 16; ++bit) {
        bits = (bits & ~(1 << bit)) | (value >> (bit - lowBit) & 1) << bit;
    }
    return WriteSensorReg16(reg, bits);
}

bool CCameraFX3::WriteSensorTable16(std::span<const RegTableRow> table) {
    return RunTable(*this, &CCameraFX3::WriteSensorReg16, table);
}

bool CCameraFX3::WriteSensorTable16(std::initializer_list<RegTableRow> table) {
    return WriteSensorTable16(std::span(table.begin(), table.size()));
}

SensorHold::SensorHold(CCameraFX3& camera, uint16_t holdRegister)
    : transport(camera), reg(holdRegister), bus(camera.LockBus()) {
    transport.WriteSensorReg8(reg, 1);
}

bool SensorHold::Release() {
    if (!bus.owns_lock()) {
        return false;
    }
    const bool written = transport.WriteSensorReg8(reg, 0);
    bus.unlock();
    return written;
}

}  // namespace oru
