// What the result boxes may show: checked by the fuzzers after every input.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "dishaim/calculation.h"

namespace dishaim::fuzz {

[[noreturn]] inline void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

// "-"? digits without a leading zero, then "." and one to four decimals not
// ending in 0; never "-0". Returns the value, for range checks.
inline double CheckNumberForm(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t int_start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const std::size_t int_digits = i - int_start;
  if (int_digits == 0 || (int_digits > 1 && text[int_start] == '0')) Fail("bad integer part", text);
  if (i < text.size()) {
    if (text[i] != '.') Fail("not a number", text);
    const std::size_t decimals = text.size() - i - 1;
    if (decimals < 1 || decimals > 4 || text.back() == '0') Fail("bad decimals", text);
    for (std::size_t j = i + 1; j < text.size(); ++j) {
      if (text[j] < '0' || text[j] > '9') Fail("not a number", text);
    }
  }
  if (text == "-0") Fail("negative zero shown", text);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

inline void CheckDisplay(const Display& d) {
  switch (d.verdict) {
    case Verdict::kRefused:
      if (!d.azimuth.empty() || !d.elevation.empty()) Fail("refused but shown", d.azimuth);
      return;
    case Verdict::kBeyondCoverage:
      if (d.azimuth != text::kAzimuthBeyondCoverage) Fail("bad azimuth mark", d.azimuth);
      if (d.elevation != text::kElevationBeyondCoverage) Fail("bad elevation mark", d.elevation);
      return;
    case Verdict::kComputed: {
      // pi taken as 3.14159 lets the angles pass their bounds by < 0.0001.
      const double azimuth = CheckNumberForm(d.azimuth);
      const double elevation = CheckNumberForm(d.elevation);
      if (azimuth < 0 || azimuth > 360) Fail("azimuth out of range", d.azimuth);
      if (elevation < 0 || elevation > 90.0001) Fail("elevation out of range", d.elevation);
      return;
    }
  }
  Fail("unknown verdict", "");
}

}  // namespace dishaim::fuzz
