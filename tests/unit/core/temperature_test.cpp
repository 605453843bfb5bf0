/*
 * Checks how raw sensor replies become degrees, first by calling the conversions with chosen bytes
 * and then through a camera object on the simulator. A reply that makes no sense gives no value,
 * and a failed request leaves the last good temperature in force.
 */
#include "core/temperature.h"

#include "core/thermistor.h"
#include "support/sim_test.h"
#include "unit/core/bare_camera.h"

namespace oru::test {
namespace {

using testing::FloatNear;
using testing::Optional;

TEST(TemperatureConversion, HandWorkedReplies) {
    // The second byte is the signed whole part and the upper half of the first counts sixteenths:
    // 0x19 is 25 and 9/16 is 0.5625. Set bits in the lower half make the reply invalid.
    EXPECT_EQ(DigitalToTemp({0x90, 0x19}), 25.5625f);
    EXPECT_EQ(DigitalToTemp({0x00, 0xFF}), -1.0f);
    EXPECT_EQ(DigitalToTemp({0x0F, 0x00}), std::nullopt);
    EXPECT_EQ(TMP451ToTemp({8, 30}), 30.5f);
    EXPECT_EQ(ThermistorToTemp12({0x00, 0x80}), 25.0f);
    // The value is the low digit of the second byte followed by the high digit of the first, so
    // 0xF8 counts as 8 and gives 0x80 = 128, half of full scale.
    EXPECT_EQ(ThermistorToTemp8({0x00, 0xF8}), 25.0f);
    // 192 is 30 kΩ, between 31.1138 at 1 °C and 29.5759 at 2 °C.
    EXPECT_THAT(ThermistorToTemp8({0x00, 0x0C}), Optional(FloatNear(1.7242f, 1e-4f)));
    EXPECT_EQ(ThermistorToTemp8({0x00, 0x00}), std::nullopt);
    EXPECT_EQ(ThermistorToTemp8({0xF0, 0x0F}), std::nullopt);
}

TEST(TemperatureConversion, ThermistorCurveFallsWithoutGaps) {
    // 183 and 4016 are the last values inside the table, of 0.4654 to 505.7038 kΩ.
    EXPECT_FALSE(ThermistorToTemp(182, 12));
    EXPECT_FALSE(ThermistorToTemp(4017, 12));
    float previous = 113;
    for (int value = 183; value <= 4016; ++value) {
        const float temperature = ThermistorToTemp(value, 12).value();
        ASSERT_THAT(previous - temperature, testing::AllOf(testing::Gt(0), testing::Lt(0.3)))
            << value;
        previous = temperature;
    }
    EXPECT_NEAR(previous, -50, 0.3);
}

using TemperatureTest = SimTest;

TEST_F(TemperatureTest, SilentCameraKeepsItsLastReading) {
    Plug({.productId = pid::kPineMono, .ambient = 12.5});
    for (const TempSource source : {TEMP_SRC_DIGITAL, TEMP_SRC_NTC8, TEMP_SRC_TMP451}) {
        BareCamera<CCameraBase> bare({.iTempSource = source});
        const float reading = bare.GetTemperature();
        if (source != TEMP_SRC_TMP451) {  // a Pine does not answer in that format
            EXPECT_NEAR(reading, 12.5, 0.5) << source;
        }
        // The good reading must come first, as it is what the failing call has to return.
        camera.FailRequests({});
        EXPECT_EQ(bare.GetTemperature(), reading) << source;
        camera.ClearFaults();
    }
}

}  // namespace
}  // namespace oru::test
