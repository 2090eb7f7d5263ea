// dishaim: look angles from a geostationary satellite to a receiving dish.
//
// The arithmetic core of the calculator and the conversions between typed
// text, numbers and displayed text. Plain standard C++; nothing here knows
// about windows. Every displayed digit depends on exact IEEE arithmetic, so
// this library is built with floating-point contraction off and without
// fast-math; operations below keep the order and precision they are written in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace dishaim {

static_assert(std::numeric_limits<double>::is_iec559 &&
                  std::numeric_limits<float>::is_iec559,
              "the displayed digits assume IEEE 754 binary64 and binary32");

// ---------------------------------------------------------------------------
// Look angles

// Degree/radian conversions use this short value of pi on purpose: the
// reference answers were worked with it, and it lets elevations pass 90 by a
// hair (up to about 0.00008 degrees).
inline constexpr double kPi = 3.14159;
inline constexpr double kFullTurnDeg = 360.0;
// A latitude of exactly 0 is replaced by this, keeping sin(latitude) away
// from zero when the azimuth ratio is formed.
inline constexpr double kZeroLatitudeSubstituteDeg = 0.0001;
// Below this magnitude the across-the-meridian longitude difference is taken.
inline constexpr double kWrapThresholdDeg = 83.0;
// Farthest latitude and longitude difference a dish can still see the arc from.
inline constexpr double kCoverageLimitDeg = 81.3;
// Earth radius over geostationary orbit radius (6378 / 42164, rounded).
inline constexpr double kOrbitRatio = 0.151;

// The six inputs of one calculation, angles in degrees as typed.
struct LookAngleInput {
  double sat_lon = 0;       // satellite longitude, a magnitude (normally 0..180)
  bool sat_west = false;    // sat_lon is a West longitude
  double site_lon = 0;      // dish longitude, a magnitude (normally 0..180)
  bool site_west = false;   // site_lon is a West longitude
  double site_lat = 0;      // dish latitude (normally 0..90; may carry a minus)
  bool site_north = true;   // northern hemisphere; false means southern
};

struct LookAngleResult {
  bool in_coverage = false;  // false: beyond coverage, the angles mean nothing
  float azimuth = 0;         // degrees clockwise from north, 0..360, binary32
  double elevation = 0;      // degrees above the horizon
};

// Azimuth and elevation of a dish at the site aimed at the satellite.
//
// Longitudes are turned East (360 - x for West), the longitude difference is
// taken across the 0 meridian when that is shorter than 83 degrees, and the
// site is beyond coverage when its latitude exceeds 81.3 (as typed: a negative
// latitude never does), the difference exceeds 81.3, or the satellite is
// below the horizon. Three intermediates are rounded to binary32 as the
// reference answers were: the elevation's square root, the azimuth's base
// angle and the azimuth itself.
//
// Never fails. Non-finite inputs, or a latitude so small that its sine
// underflows, give NaN or infinite angles; PresentLookAngles() refuses those.
LookAngleResult ComputeLookAngles(const LookAngleInput& in);

// ---------------------------------------------------------------------------
// Numeric text

// A four-decimal fixed-point number: a signed 64-bit count of ten-thousandths.
struct Fixed4 {
  std::int64_t count = 0;

  static constexpr std::int64_t kScale = 10000;
  static constexpr Fixed4 FromWhole(std::int32_t whole) {
    return Fixed4{std::int64_t{whole} * kScale};
  }
  friend constexpr bool operator==(Fixed4, Fixed4) = default;
};

// Reads the number a text begins with, leniently, as the input boxes do.
//
// Blanks (space, tab, line feed, carriage return, ideographic space) are
// removed wherever they stand, so "1 2 1.5" reads 121.5. Full-width digits,
// full stop, plus and minus read as their ASCII forms. Then the longest
// prefix of the form [+-]digits[.digits][(e|E)[+-]digits] is taken, with at
// least one mantissa digit; anything else ends it and "abc", "-", "." read 0.
// An exponent letter with no digits after it ends the number before it ("1e"
// reads 1); D is not an exponent letter. The prefix rounds to the nearest
// double, however many digits it has; too large a number is +/-infinity
// ("1e999"), too small a one is zero.
//
// "&H" and "&O" (either case) start a hexadecimal or octal whole number: no
// sign and no fixed width (so "&HFFFF" is 65535, never -1); exact up to 2^53,
// rounded beyond, infinity past the range of a double. No digits read 0.
//
// The text is UTF-8; an invalid sequence ends the number like any other
// character that is not part of it.
double ParseLeadingNumber(std::string_view text);

// The same reader fed piece by piece, in constant memory, for texts that
// arrive in chunks (a long line on standard input). Feeding the pieces of a
// text gives exactly ParseLeadingNumber of the whole text.
class LeadingNumberReader {
 public:
  // Takes the next piece; returns false once the number has ended and the
  // rest of the text no longer matters.
  bool Feed(std::string_view piece);
  // The value of the number read so far (end of text).
  double Value() const;
  // Ready for a new text, without clearing the digit buffer.
  void Reset();

 private:
  enum class State : std::uint8_t {
    kStart, kAmpersand, kHex, kOctal, kAfterSign, kInteger, kFraction,
    kExponentStart, kExponentSign, kExponent, kDone
  };
  bool FeedChar(char c);
  bool FeedByte(unsigned char b);

  // Enough significant digits to round any decimal correctly to a double
  // (767 are ever needed); later digits only count as a sticky non-zero.
  static constexpr std::size_t kMaxDigits = 800;

  State state_ = State::kStart;
  bool negative_ = false;
  bool mantissa_has_digit_ = false;
  bool sticky_ = false;          // a non-zero digit was dropped past kMaxDigits
  bool exponent_negative_ = false;
  std::size_t digit_count_ = 0;  // significant digits kept in digits_
  std::int64_t decimal_exponent_ = 0;  // value = 0.digits_ x 10^this
  std::int64_t exponent_ = 0;          // the typed exponent, saturated
  bool whole_number_ = false;          // read as &H / &O
  double whole_ = 0;                   // the &H / &O value
  std::array<unsigned char, 3> pending_{};  // a multi-byte character so far
  std::size_t pending_size_ = 0;
  std::array<char, kMaxDigits> digits_;  // only [0, digit_count_) is read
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

std::string FormatFixed4(Fixed4 value);
// A binary32 value is widened exactly before rounding. Nullopt when the
// value cannot be a Fixed4 (see ToFixed4).
std::optional<std::string> FormatFixed4(double value);
std::optional<std::string> FormatFixed4(float value);

}  // namespace dishaim
