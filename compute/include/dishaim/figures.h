// dishaim: figures with a fixed number of decimals, and the turn a signed
// one stands for, so that every front end shows a figure and its sense alike.
#pragma once

#include <string>

namespace dishaim {

// Which way a signed figure turns, as shown: a figure that rounds to zero
// at the decimals shown has no direction.
enum class Turn {
  kNone,
  kClockwise,      // positive
  kAnticlockwise,  // negative
};

// "227.30", "0.00": `decimals` (0 to 17) decimals, rounded to nearest. A
// value that rounds to zero is written without a minus ("-0.001" gives
// "0.00"). NaN gives "nan", infinities "inf" or "-inf".
std::string FormatFixed(double value, int decimals);

// "+37.54", "-5.05", "0.00": as FormatFixed, with a "+" on a positive
// figure; one that rounds to zero has no sign.
std::string FormatSigned(double value, int decimals);

// The turn FormatSigned(value, decimals) shows.
Turn TurnOf(double value, int decimals);

}  // namespace dishaim
