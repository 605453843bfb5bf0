/*
 * Reads the camera's temperature from the source its model names and converts the reply to °C.
 * ReadTemperature calls ReadSource, which picks a getter; apart from the sensor's own, these
 * request two bytes and pass them to a converter. The result goes into fTemperature, which also
 * serves as the fallback for a later digital or TMP451 reading that fails. The thermistor getter
 * keeps its fallback apart, in fLastNTCTemp.
 */
#include "core/temperature.h"

#include "core/camera_base.h"
#include "core/thermistor.h"

namespace oru {
namespace {

constexpr float kSixteenth = 0.0625f;

// The reply is a little-endian word with the reading in its upper twelve bits.
int TwelveBits(TempReply reply) {
    // The bytes 90 19 in hex give 0x199, or 409, which DigitalToTemp turns into 25.5625 °C.
    return reply[1] << 4 | reply[0] >> 4;
}

std::optional<TempReply> Ask(CCameraFX3& camera, uint8_t code) {
    TempReply reply{};
    return camera.ReadRequest({code}, reply) ? std::optional(reply) : std::nullopt;
}

// A camera that gives no reading keeps its last temperature.

float GetDigitalTemp(CCameraBase& camera) {
    const std::optional<TempReply> reply = Ask(camera, request::kTemperature);
    // A failed request is passed on as two zero bytes, which DigitalToTemp reports as no reading,
    // so both cases share one fallback.
    return DigitalToTemp(reply.value_or(TempReply{})).value_or(camera.fTemperature);
}

float GetTMP451Temp(CCameraBase& camera) {
    const std::optional<TempReply> reply = Ask(camera, request::kTemperature);
    // Checked before converting, since TMP451ToTemp would turn a reply of zeros into a valid 0 °C.
    if (!reply) {
        return camera.fTemperature;
    }
    const float temperature = TMP451ToTemp(*reply);
    DebugLog("CCameraBase::GetTMP451Temp", "Temp:%2.2f.\n", temperature);
    return temperature;
}

float GetThermistorTemp(CCameraBase& camera, std::optional<float> (*convert)(TempReply)) {
    const std::optional<TempReply> reply = Ask(camera, request::kThermistor);
    // Zeros from a failed request mean 0 kΩ, which lies outside the thermistor's table, so the
    // last value stands.
    if (const std::optional<float> temperature = convert(reply.value_or(TempReply{}))) {
        camera.fLastNTCTemp = *temperature;
    }
    return camera.fLastNTCTemp;
}

float ReadSource(CCameraBase& camera) {
    switch (camera.model.iTempSource) {
    case TEMP_SRC_NTC8:
        return GetThermistorTemp(camera, ThermistorToTemp8);
    case TEMP_SRC_NTC12:
        return GetThermistorTemp(camera, ThermistorToTemp12);
    case TEMP_SRC_TMP451:
        return GetTMP451Temp(camera);
    case TEMP_SRC_SENSOR:
        return camera.GetSensorTempInside();
    default:
        return GetDigitalTemp(camera);
    }
}

}  // namespace

std::optional<float> DigitalToTemp(TempReply reply) {
    const int raw = TwelveBits(reply);  // two's complement
    if (raw == 0) {
        return std::nullopt;
    }
    // Values from 2048 up are negative: 4095 stands for -1, or -0.0625 °C.
    return (raw < 2048 ? raw : raw - 4096) * kSixteenth;
}

float TMP451ToTemp(TempReply reply) {
    return reply[0] * kSixteenth + reply[1];
}

std::optional<float> ThermistorToTemp8(TempReply reply) {
    // The mask keeps the value below 256, so the divisor in ThermistorToTemp stays above zero.
    return ThermistorToTemp(TwelveBits(reply) & 0xFF, 8);
}

std::optional<float> ThermistorToTemp12(TempReply reply) {
    return ThermistorToTemp(TwelveBits(reply), 12);
}

float CCameraBase::ReadTemperature() {
    const float temperature = ReadSource(*this);
    fTemperature = temperature;
    return temperature;
}

float CCameraBase::GetTemperature() {
    return ReadTemperature();
}

}  // namespace oru
