#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "transport/registers.h"

namespace oru {

// One register table of the rows of several, in their order.
template <size_t... Rows>
constexpr auto Joined(const RegTableRow (&... parts)[Rows]) {
    std::array<RegTableRow, (Rows + ...)> table{};
    auto end = table.begin();
    ((end = std::ranges::copy(parts, end).out), ...);
    return table;
}

}  // namespace oru
