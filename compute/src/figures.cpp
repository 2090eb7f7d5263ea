#include "dishaim/figures.h"

#include <algorithm>
#include <cstdio>

namespace dishaim {

namespace {

// Enough for any double with up to 17 decimals.
constexpr int kMaxFigureChars = 340;

bool AllZero(const std::string& digits) {
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0' || c == '.'; });
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
  decimals = std::clamp(decimals, 0, 17);
  char text[kMaxFigureChars];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string shown = text;
  if (shown.front() == '-' && AllZero(shown.substr(1))) shown.erase(0, 1);
  return shown;
}

std::string FormatSigned(double value, int decimals) {
  std::string shown = FormatFixed(value, decimals);
  if (shown.front() != '-' && !AllZero(shown) && value > 0) shown.insert(0, 1, '+');
  return shown;
}

Turn TurnOf(double value, int decimals) {
  const std::string shown = FormatSigned(value, decimals);
  if (shown.front() == '+') return Turn::kClockwise;
  if (shown.front() == '-' && value < 0) return Turn::kAnticlockwise;
  return Turn::kNone;
}

}  // namespace dishaim
