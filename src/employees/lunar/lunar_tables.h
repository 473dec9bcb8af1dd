#pragma once

#include <array>
#include <cstdint>

namespace dateyatoyi {

// One word per lunar year 1901-2050 (entry year - 1901). Bit 15 down is month
// 1 onward, 1 for 30 days and 0 for 29; a leap month takes the bit right after
// the month it repeats and moves the later months down one place.
extern const std::array<std::uint16_t, 150> kMonthWords;

// Two years per byte: year 1901 + k in byte k / 2, the high four bits for an
// even k and the low four for an odd one. The value is the month after which
// the leap month comes, 0 for none.
extern const std::array<std::uint8_t, 75> kLeapMonths;

} // namespace dateyatoyi
