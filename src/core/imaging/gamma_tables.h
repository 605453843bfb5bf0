#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace oru {

// The gamma curve, as one table for each sample size.
class GammaTables {
public:
    static constexpr int kNeutral = 50;

    // `gamma` is 1 to 100; above kNeutral it brightens.
    void Build(int gamma);
    void Apply(std::span<uint8_t> frame, bool is16) const;

private:
    mutable std::mutex csGamma;  // guards the rest
    int iGamma = kNeutral;       // the tables are unused while it is neutral
    std::array<uint8_t, 256> ucGammaLUT8{};
    std::vector<uint16_t> pGammaLUT16;
};

}  // namespace oru
