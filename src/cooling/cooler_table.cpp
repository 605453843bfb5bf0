/*
 * Turns a cooler current into a drive code by linear interpolation between measured points, and
 * finds the point nearest to a code.
 */
#include "cooling/cooler_table.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace oru {
namespace {

constexpr CoolerPoint kPoints[] = {
    {255, 0.0f}, {220, 1.31f}, {200, 1.94f}, {180, 2.53f}, {160, 3.15f}, {140, 3.7f}, {120, 4.2f},
    {100, 4.7f}, {80, 5.2f},   {60, 5.6f},   {50, 5.85f},  {40, 6.01f},  {30, 6.18f}, {20, 6.4f},
};

// Relies on kPoints running from weak to strong. 4.44 A lies between codes 120 and 100: 120 - 20 *
// 0.24 / 0.5 = 110.4, cut to 110.
int InterpolateCode(float amps) {
    for (size_t i = 1; i < std::size(kPoints); ++i) {
        const CoolerPoint& weak = kPoints[i - 1];
        const CoolerPoint& strong = kPoints[i];
        if (amps >= weak.amps && amps <= strong.amps) {
            return static_cast<int>(weak.code + (amps - weak.amps) * (strong.code - weak.code) /
                                                    (strong.amps - weak.amps));
        }
    }
    // Currents beyond the table take its end point: 7 A gives code 20.
    return std::ranges::min(kPoints, {}, [=](CoolerPoint p) { return std::abs(p.amps - amps); })
        .code;
}

}  // namespace

CoolerPoint NearestCoolerPoint(int code) {
    return std::ranges::min(kPoints, {}, [=](CoolerPoint p) { return std::abs(p.code - code); });
}

int CurrentToDA(float amps, int lowestCode) {
    return std::clamp(InterpolateCode(amps), lowestCode, kCoolerOffCode);
}

}  // namespace oru
