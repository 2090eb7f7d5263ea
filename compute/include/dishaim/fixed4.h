// dishaim: the four-decimal fixed-point numbers every shown figure passes
// through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace dishaim {

// A four-decimal fixed-point number: a signed 64-bit count of ten-thousandths.
struct Fixed4 {
  std::int64_t count = 0;

  static constexpr std::int64_t kScale = 10000;
  static constexpr Fixed4 FromWhole(std::int32_t whole) {
    return Fixed4{std::int64_t{whole} * kScale};
  }
  friend constexpr bool operator==(Fixed4, Fixed4) = default;
};

// Rounds a value to ten-thousandths, ties to even. Fails (nullopt) for a
// non-finite value or one outside the range of Fixed4; never undefined.
std::optional<Fixed4> ToFixed4(double value);

// Longest text WriteFixed4 writes: sign, 15 integer digits, point, 4 decimals.
inline constexpr std::size_t kMaxFixed4Chars = 21;

// Writes the value as the display shows it: an optional "-", the integer
// part without grouping or leading zeros, and "." with the decimals only
// when they are not all zero, trailing zeros dropped ("194.002", "0",
// "-20.5"). Writes at most kMaxFixed4Chars and returns the end.
char* WriteFixed4(char* out, Fixed4 value);

}  // namespace dishaim
