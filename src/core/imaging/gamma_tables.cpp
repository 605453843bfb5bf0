/*
 * Turns a gamma setting into one lookup table for each sample size, and runs frames through the
 * matching one in place. Build and Apply share a lock, so a frame never meets a half-built table.
 */
#include "core/imaging/gamma_tables.h"

#include <algorithm>
#include <cmath>

#include "core/imaging/image_proc.h"
#include "core/imaging/samples.h"

namespace oru {
namespace {

constexpr size_t kEntries16 = 65536;

// From 1.98 at gamma 1 through 1 at 50 to 0.5 at 100.
float Exponent(int gamma) {
    const int percent = gamma <= GammaTables::kNeutral ? 200 - 2 * gamma : 150 - gamma;
    return static_cast<float>(percent) / 100;
}

template <typename Table>
void Fill(Table& table, double exponent) {
    const auto white = static_cast<double>(table.size() - 1);
    for (size_t i = 0; i < table.size(); ++i) {
        // With an exponent of 0.5, entry 64 of 256 becomes 127.7 and is cut to 127.
        const double level = std::pow(static_cast<double>(i) / white, exponent) * white;
        table[i] = static_cast<typename Table::value_type>(std::min(level, white));
    }
}

}  // namespace

void GammaTables::Build(int gamma) {
    const std::lock_guard lock(csGamma);
    // Going neutral leaves the old tables in place, but any later setting differs from neutral and
    // so rebuilds them.
    if (gamma != iGamma && gamma != kNeutral) {
        pGammaLUT16.resize(kEntries16);
        Fill(pGammaLUT16, Exponent(gamma));
        Fill(ucGammaLUT8, Exponent(gamma));
    }
    iGamma = gamma;
}

void GammaTables::Apply(std::span<uint8_t> frame, bool is16) const {
    const std::lock_guard lock(csGamma);
    if (iGamma == kNeutral) {
        return;
    }
    if (is16) {
        // Any setting but neutral has been through Build, so the table has its full 65536 entries
        // here.
        ImageProc::ApplyLUT16(AsWords(frame), std::span(pGammaLUT16).first<kEntries16>());
    } else {
        ImageProc::ApplyLUT8(frame, ucGammaLUT8);
    }
}

}  // namespace oru
