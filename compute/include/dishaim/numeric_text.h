// dishaim: typed text to numbers, and numbers to shown text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dishaim/fixed4.h"

namespace dishaim {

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

std::string FormatFixed4(Fixed4 value);
// A binary32 value is widened exactly before rounding. Nullopt when the
// value cannot be a Fixed4 (see ToFixed4).
std::optional<std::string> FormatFixed4(double value);
std::optional<std::string> FormatFixed4(float value);

}  // namespace dishaim
