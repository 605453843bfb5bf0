/*
 * Checks the cooler's arithmetic without a camera, with plain calls whose results depend on their
 * arguments and, for the filter and the regulator, on the calls made before.
 */
#include "cooling/regulator.h"

#include <gmock/gmock.h>

#include "cooling/cooler_table.h"

namespace oru {
namespace {

using testing::FloatEq;
using testing::Optional;

TEST(CoolerTable, CurrentGivesTheDriveCode) {
    const struct {
        float amps;
        int lowestCode, code;
    } cases[] = {{0, 40, 255},    {-1, 40, 255},  {3.005f, 40, 164}, {4.2f, 40, 120},
                 {6.01f, 40, 40}, {6.3f, 40, 40}, {6.3f, 20, 24},    {9, 20, 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(CurrentToDA(c.amps, c.lowestCode), c.code) << c.amps;
    }
    EXPECT_EQ(FpgaDriveLevel(40), 199);
    EXPECT_EQ(FpgaDriveLevel(255), 14);
    EXPECT_EQ(NearestCoolerPoint(70).code, 80);
    EXPECT_EQ(NearestCoolerPoint(0).amps, 6.4f);
}

TEST(RateFilter, MeasuresFromTheLastReadingItTook) {
    RateFilter filter;
    EXPECT_EQ(filter.Take(0, 1000, 2), 0.0f);
    EXPECT_EQ(filter.Take(20, 2800, 2), 0.0f) << "the 0 was no reading";
    // Only 1.8 s have passed since the reading at 2800, less than the minimum of 2 s, so this one
    // is not kept. The next is measured from 2800 again: (25 - 20) / 4 s = 1.25.
    EXPECT_EQ(filter.Take(25, 4600, 2), std::nullopt);
    EXPECT_THAT(filter.Take(25, 6800, 2), Optional(FloatEq(1.25f)));
}

TEST(RateFilter, SurvivesTheWrapOfTheClock) {
    RateFilter filter;
    // Unsigned subtraction still gives 2000 ms between the two times, so a fall of 1 in 2 s is
    // -0.5.
    filter.Take(20, 0u - 1000, 2);
    EXPECT_THAT(filter.Take(19, 1000, 2), Optional(FloatEq(-0.5f)));
}

TEST(CoolerPid, FirstStepHasNoDerivative) {
    CoolerPid regulator;
    EXPECT_FLOAT_EQ(regulator.Step(-10, 20), -6);
    // A fifth of the error of -25 is -5, and the fall of 5 since the first step adds 3.
    EXPECT_FLOAT_EQ(regulator.Step(-10, 15), -5 + 3);
}

}  // namespace
}  // namespace oru
