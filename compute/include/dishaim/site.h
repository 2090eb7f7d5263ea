// dishaim: a dish's site as typed, read one way for every figure.
//
// A longitude or latitude arrives as a typed number and a side. The side is
// said apart from the number (the window's radio buttons, --batch's flag
// fields), by a hemisphere letter at the end of the text (the command
// line), or not at all, when the number's sign gives it. Every figure for
// the site (the calculator's angles, skew, compass bearing, range, motor
// angle, declination) is computed from the one Site read here.
#pragma once

#include <string_view>

#include "dishaim/calculation.h"

namespace dishaim {

enum class Axis { kLongitude, kLatitude };

// Which side of the equator or the prime meridian a value is on.
enum class Side {
  kUnsaid,      // no letter and no choice: the sign says it
  kEastNorth,   // E, or N
  kWestSouth,   // W, or S
};

// Why a typed site cannot be read. Front ends word these.
enum class SiteProblem {
  kNone,
  kEmpty,            // a box or argument with no number in it
  kTooLarge,         // a number too large for a double ("1e999")
  kMinusAndSide,     // a minus together with a side ("-25S", -25 with 北緯 chosen)
  kTextAfterLetter,  // "25S x": the letter must end the value
  kOtherAxisLetter,  // N or S on a longitude, E or W on a latitude
};

// One coordinate, once read: a magnitude (>= 0, +0 for "-0") and its side.
struct Coordinate {
  TypedNumber magnitude;
  bool negative_side = false;  // West, or South
};

struct CoordinateReading {
  Coordinate coordinate;
  SiteProblem problem = SiteProblem::kNone;
  char letter = '\0';  // the letter at fault, as typed, for kTextAfterLetter and kOtherAxisLetter
};

// A number whose side is said apart from it. With kUnsaid a minus means
// West or South; with a side chosen, a minus is kMinusAndSide (the two
// could be read two ways, so neither is guessed). An empty or overflowing
// number is kEmpty or kTooLarge.
CoordinateReading ReadCoordinate(TypedNumber number, Side side);

// A command-line value: the number as the window reads it, and the side
// from a final hemisphere letter of its axis (either case; blanks after it,
// a CR from a CRLF file included, are ignored), else from the sign. A
// letter of the other axis anywhere ("45N" as a longitude, "10E" as a
// latitude) is kOtherAxisLetter; an e before a digit or a sign is an
// exponent ("1e5"), not East.
CoordinateReading ReadCoordinateText(std::string_view text, Axis axis);

// A site, read. Longitudes are kept as typed (possibly beyond 180); see
// SameSiteWithin180.
struct Site {
  Coordinate lon;
  Coordinate lat;

  // Signed degrees, East and North positive, for every figure beyond the
  // calculator's two angles.
  double LonEast() const { return lon.negative_side ? -lon.magnitude.value : lon.magnitude.value; }
  double Lat() const { return lat.negative_side ? -lat.magnitude.value : lat.magnitude.value; }
  // The site's three fields of the calculator's request.
  void FillFields(TypedFields& fields) const;
};

struct SiteReading {
  Site site;
  SiteProblem problem = SiteProblem::kNone;
  Field field = Field::kNone;  // kSiteLon or kSiteLat when there is a problem
  char letter = '\0';
};

// The two coordinates together: the first problem, longitude first.
SiteReading ReadSite(const CoordinateReading& lon, const CoordinateReading& lat);

// A longitude (finite, signed degrees, East positive) beyond 180 either way
// as the same place in (-180, 180]; one within [-180, 180] is returned as it
// is (180W stays 180W). A value with
// at most four decimals comes back as the double typing the wrapped value
// would give ("359.9" gives the double of "-0.1"); others are wrapped
// exactly (fmod and a subtraction of 360 lose no bit).
double WrapLongitudeDeg(double lon_east);

// The same place with its longitude's magnitude at most 180, for the modes
// that ask only about the site: a site typed as 359.9E is 0.1W, and sees the
// whole of its arc. Non-finite longitudes pass unchanged.
Site SameSiteWithin180(const Site& site);

}  // namespace dishaim
