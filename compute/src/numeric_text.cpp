#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "dishaim/compute.h"

namespace dishaim {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Past this decimal exponent (value 0.d... x 10^e) a double overflows or
// underflows to zero, whatever the digits; counters saturate well beyond it.
constexpr std::int64_t kExponentLimit = 400;
constexpr std::int64_t kCounterCap = std::int64_t{1} << 40;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Stands for any character that cannot be part of a number.
constexpr char kOther = '\0';

}  // namespace

// --- LeadingNumberReader ---------------------------------------------------

bool LeadingNumberReader::Feed(std::string_view piece) {
  for (const char c : piece) {
    if (!FeedByte(static_cast<unsigned char>(c))) return false;
  }
  return state_ != State::kDone;
}

// UTF-8 layer: drops blanks and folds the full-width forms people type in
// Chinese input modes. All of those are three-byte sequences led by E3
// (U+3000 ideographic space) or EF (U+FF0B..U+FF19); any other non-ASCII
// byte, valid or not, ends the number.
bool LeadingNumberReader::FeedByte(unsigned char b) {
  if (state_ == State::kDone) return false;
  if (pending_size_ > 0) {
    pending_[pending_size_++] = b;
    const bool ideographic = pending_[0] == 0xE3;
    if (pending_size_ == 2) {
      const bool ok = ideographic ? b == 0x80 : b == 0xBC;
      return ok ? true : FeedChar(kOther);
    }
    pending_size_ = 0;
    if (ideographic) return b == 0x80 ? true : FeedChar(kOther);  // U+3000
    if (b >= 0x90 && b <= 0x99) return FeedChar(static_cast<char>('0' + (b - 0x90)));
    if (b == 0x8B) return FeedChar('+');
    if (b == 0x8D) return FeedChar('-');
    if (b == 0x8E) return FeedChar('.');
    return FeedChar(kOther);
  }
  if (b == ' ' || b == '\t' || b == '\n' || b == '\r') return true;
  if (b == 0xE3 || b == 0xEF) {
    pending_[0] = b;
    pending_size_ = 1;
    return true;
  }
  return FeedChar(b < 0x80 ? static_cast<char>(b) : kOther);
}

bool LeadingNumberReader::FeedChar(char c) {
  const auto add_digit = [this](char digit, bool fraction) {
    mantissa_has_digit_ = true;
    if (digit_count_ == 0 && digit == '0') {
      // A leading zero: only a fractional one moves the point.
      if (fraction && decimal_exponent_ > -kCounterCap) --decimal_exponent_;
      return;
    }
    if (!fraction && decimal_exponent_ < kCounterCap) ++decimal_exponent_;
    if (digit_count_ < kMaxDigits) {
      digits_[digit_count_++] = digit;
    } else if (digit != '0') {
      sticky_ = true;
    }
  };
  const auto done = [this] {
    state_ = State::kDone;
    return false;
  };

  switch (state_) {
    case State::kStart:
      if (c == '&') { state_ = State::kAmpersand; return true; }
      if (c == '+' || c == '-') {
        negative_ = c == '-';
        state_ = State::kAfterSign;
        return true;
      }
      [[fallthrough]];
    case State::kAfterSign:
      if (IsDigit(c)) { add_digit(c, false); state_ = State::kInteger; return true; }
      if (c == '.') { state_ = State::kFraction; return true; }
      return done();
    case State::kAmpersand:
      if (c == 'H' || c == 'h') { whole_number_ = true; state_ = State::kHex; return true; }
      if (c == 'O' || c == 'o') { whole_number_ = true; state_ = State::kOctal; return true; }
      return done();
    case State::kHex:
      if (const int v = HexValue(c); v >= 0) { whole_ = whole_ * 16 + v; return true; }
      return done();
    case State::kOctal:
      if (c >= '0' && c <= '7') { whole_ = whole_ * 8 + (c - '0'); return true; }
      return done();
    case State::kInteger:
      if (IsDigit(c)) { add_digit(c, false); return true; }
      if (c == '.') { state_ = State::kFraction; return true; }
      if (c == 'e' || c == 'E') { state_ = State::kExponentStart; return true; }
      return done();
    case State::kFraction:
      if (IsDigit(c)) { add_digit(c, true); return true; }
      // "." alone has no mantissa digit, so no exponent can follow it.
      if ((c == 'e' || c == 'E') && mantissa_has_digit_) {
        state_ = State::kExponentStart;
        return true;
      }
      return done();
    case State::kExponentStart:
      if (c == '+' || c == '-') {
        exponent_negative_ = c == '-';
        state_ = State::kExponentSign;
        return true;
      }
      [[fallthrough]];
    case State::kExponentSign:
    case State::kExponent:
      // Until a digit comes, exponent_ stays 0: "1e" and "1e+" read as "1".
      if (IsDigit(c)) {
        if (exponent_ < kCounterCap) exponent_ = exponent_ * 10 + (c - '0');
        state_ = State::kExponent;
        return true;
      }
      return done();
    case State::kDone:
      return false;
  }
  return done();
}

double LeadingNumberReader::Value() const {
  if (whole_number_) return whole_;
  if (!mantissa_has_digit_) return 0;
  const double zero = negative_ ? -0.0 : 0.0;
  const double infinity = negative_ ? -kInfinity : kInfinity;
  if (digit_count_ == 0) return zero;

  const std::int64_t exponent =
      decimal_exponent_ + (exponent_negative_ ? -exponent_ : exponent_);
  if (exponent > kExponentLimit) return infinity;
  if (exponent < -kExponentLimit) return zero;

  // 0.<digits>[1]e<exponent>: a short, well-formed text that from_chars
  // rounds correctly; the sticky 1 stands for the dropped non-zero digits.
  std::array<char, kMaxDigits + 16> buffer;  // only [data, p) is read
  char* p = buffer.data();
  *p++ = '0';
  *p++ = '.';
  p = std::copy_n(digits_.data(), digit_count_, p);
  if (sticky_) *p++ = '1';
  *p++ = 'e';
  p = std::to_chars(p, buffer.data() + buffer.size(), exponent).ptr;

  double value = 0;
  if (std::from_chars(buffer.data(), p, value).ec == std::errc::result_out_of_range) {
    return exponent > 0 ? infinity : zero;
  }
  return negative_ ? -value : value;
}

// The default member values again, without touching the digit buffer.
void LeadingNumberReader::Reset() {
  state_ = State::kStart;
  negative_ = false;
  mantissa_has_digit_ = false;
  sticky_ = false;
  exponent_negative_ = false;
  digit_count_ = 0;
  decimal_exponent_ = 0;
  exponent_ = 0;
  whole_number_ = false;
  whole_ = 0;
  pending_size_ = 0;
}

double ParseLeadingNumber(std::string_view text) {
  LeadingNumberReader reader;
  reader.Feed(text);
  return reader.Value();
}

// --- Fixed4 ----------------------------------------------------------------

std::optional<Fixed4> ToFixed4(double value) {
  const double scaled = value * Fixed4::kScale;
  if (!std::isfinite(scaled)) return std::nullopt;
  // Round half to even without depending on the floating-point environment;
  // scaled - floor(scaled) is exact.
  double rounded = std::floor(scaled);
  const double fraction = scaled - rounded;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0)) {
    rounded += 1;
  }
  // [-2^63, 2^63) is exactly the range of int64; both bounds are exact doubles.
  if (rounded < -0x1p63 || rounded >= 0x1p63) return std::nullopt;
  return Fixed4{static_cast<std::int64_t>(rounded)};
}

char* WriteFixed4(char* out, Fixed4 value) {
  // Unsigned magnitude, so the most negative count does not overflow.
  const bool negative = value.count < 0;
  const std::uint64_t magnitude = negative
                                      ? std::uint64_t{0} - static_cast<std::uint64_t>(value.count)
                                      : static_cast<std::uint64_t>(value.count);
  if (negative) *out++ = '-';
  out = std::to_chars(out, out + 20, magnitude / Fixed4::kScale).ptr;
  std::uint64_t fraction = magnitude % Fixed4::kScale;
  if (fraction != 0) {
    *out++ = '.';
    for (std::uint64_t unit = Fixed4::kScale / 10; fraction != 0; unit /= 10) {
      *out++ = static_cast<char>('0' + fraction / unit);
      fraction %= unit;
    }
  }
  return out;
}

std::string FormatFixed4(Fixed4 value) {
  std::array<char, kMaxFixed4Chars> buffer{};
  return std::string(buffer.data(), WriteFixed4(buffer.data(), value));
}

std::optional<std::string> FormatFixed4(double value) {
  const std::optional<Fixed4> fixed = ToFixed4(value);
  if (!fixed) return std::nullopt;
  return FormatFixed4(*fixed);
}

std::optional<std::string> FormatFixed4(float value) {
  return FormatFixed4(static_cast<double>(value));
}

}  // namespace dishaim
