#include "dishaim/site.h"

#include <cmath>

#include "dishaim/ascii.h"
#include "dishaim/fixed4.h"

namespace dishaim {

namespace {

// Blanks that may trail a value, as `while read` over a CRLF file leaves them.
std::string_view TrimTrailingBlanks(std::string_view text) {
  for (;;) {
    if (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                          text.back() == '\n')) {
      text.remove_suffix(1);
    } else if (text.size() >= 3 && text.substr(text.size() - 3) == "\xE3\x80\x80") {
      text.remove_suffix(3);  // the ideographic space
    } else {
      return text;
    }
  }
}

struct Letters {
  char positive, negative;
};
constexpr Letters kLongitudeLetters{'e', 'w'};
constexpr Letters kLatitudeLetters{'n', 's'};

bool IsLetterOf(char c, Letters letters) {
  const char lower = AsciiLower(c);
  return lower == letters.positive || lower == letters.negative;
}

// An "e" before a digit or a sign starts an exponent.
bool IsExponent(std::string_view text, std::size_t i) {
  if (AsciiLower(text[i]) != 'e' || i + 1 >= text.size()) return false;
  const char next = text[i + 1];
  return (next >= '0' && next <= '9') || next == '+' || next == '-';
}

}  // namespace

CoordinateReading ReadCoordinate(TypedNumber number, Side side) {
  CoordinateReading r;
  if (number.empty) {
    r.problem = SiteProblem::kEmpty;
    return r;
  }
  if (!std::isfinite(number.value)) {
    r.problem = SiteProblem::kTooLarge;
    return r;
  }
  const bool minus = std::signbit(number.value);
  if (minus && side != Side::kUnsaid) {
    r.problem = SiteProblem::kMinusAndSide;
    return r;
  }
  r.coordinate.magnitude = TypedNumber{false, std::fabs(number.value)};
  r.coordinate.negative_side = side == Side::kUnsaid ? minus : side == Side::kWestSouth;
  return r;
}

CoordinateReading ReadCoordinateText(std::string_view text, Axis axis) {
  const Letters own = axis == Axis::kLongitude ? kLongitudeLetters : kLatitudeLetters;
  const Letters other = axis == Axis::kLongitude ? kLatitudeLetters : kLongitudeLetters;
  std::string_view value = TrimTrailingBlanks(text);
  Side side = Side::kUnsaid;
  if (!value.empty() && IsLetterOf(value.back(), own)) {
    side = AsciiLower(value.back()) == own.positive ? Side::kEastNorth : Side::kWestSouth;
    value.remove_suffix(1);
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (IsExponent(value, i)) continue;
    if (IsLetterOf(value[i], other)) {
      CoordinateReading r;
      r.problem = SiteProblem::kOtherAxisLetter;
      r.letter = value[i];
      return r;
    }
    if (IsLetterOf(value[i], own)) {
      CoordinateReading r;
      r.problem = SiteProblem::kTextAfterLetter;
      r.letter = value[i];
      return r;
    }
  }
  // Blanks before the letter were never part of the number's text.
  return ReadCoordinate(TypedNumber::Read(value), side);
}

void Site::FillFields(TypedFields& fields) const {
  fields.site_lon = lon.magnitude;
  fields.site_west = lon.negative_side;
  fields.site_lat = lat.magnitude;
  fields.site_north = !lat.negative_side;
}

SiteReading ReadSite(const CoordinateReading& lon, const CoordinateReading& lat) {
  SiteReading r;
  r.site = Site{lon.coordinate, lat.coordinate};
  const CoordinateReading* at_fault = lon.problem != SiteProblem::kNone   ? &lon
                                      : lat.problem != SiteProblem::kNone ? &lat
                                                                          : nullptr;
  if (at_fault) {
    r.problem = at_fault->problem;
    r.field = at_fault == &lon ? Field::kSiteLon : Field::kSiteLat;
    r.letter = at_fault->letter;
  }
  return r;
}

double WrapLongitudeDeg(double lon_east) {
  constexpr double kHalfTurn = 180;
  constexpr double kFullTurn = 360;
  if (!(std::fabs(lon_east) > kHalfTurn) || !std::isfinite(lon_east)) return lon_east;
  const std::optional<Fixed4> typed = ToFixed4(lon_east);
  if (typed && static_cast<double>(typed->count) / Fixed4::kScale == lon_east) {
    // In ten-thousandths: the wrapped value is the double its text reads as.
    constexpr std::int64_t kFullCount = 360 * Fixed4::kScale;
    constexpr std::int64_t kHalfCount = 180 * Fixed4::kScale;
    std::int64_t count = typed->count % kFullCount;
    if (count > kHalfCount) count -= kFullCount;
    if (count <= -kHalfCount) count += kFullCount;
    return static_cast<double>(count) / Fixed4::kScale;
  }
  // fmod is exact, and so is adding or taking 360 from a value between 180
  // and 360 in size (Sterbenz).
  double wrapped = std::fmod(lon_east, kFullTurn);
  if (wrapped > kHalfTurn) wrapped -= kFullTurn;
  if (wrapped <= -kHalfTurn) wrapped += kFullTurn;
  return wrapped;
}

Site SameSiteWithin180(const Site& site) {
  const double lon = site.lon.magnitude.value;
  if (!(lon > 180) || !std::isfinite(lon)) return site;
  const double wrapped = WrapLongitudeDeg(site.LonEast());
  Site same = site;
  same.lon.magnitude.value = std::fabs(wrapped);
  // 360E is 0: East, as a bare 0 reads.
  same.lon.negative_side = wrapped < 0;
  return same;
}

}  // namespace dishaim
