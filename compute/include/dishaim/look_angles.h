// dishaim: look angles from a geostationary satellite to a receiving dish.
//
// The arithmetic core of the calculator. Every displayed digit depends on
// exact IEEE arithmetic, so this library is built with floating-point
// contraction off and without fast-math; operations keep the order and
// precision they are written in.
#pragma once

#include <limits>

namespace dishaim {

static_assert(std::numeric_limits<double>::is_iec559 &&
                  std::numeric_limits<float>::is_iec559,
              "the displayed digits assume IEEE 754 binary64 and binary32");

// Degree/radian conversions use this short value of pi on purpose: the
// window's fourth decimals depend on it (tests/reference checks every one),
// and it lets elevations pass 90 by a hair (up to about 0.00008 degrees).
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
// below the horizon. Three intermediates are rounded to binary32, which
// shows in the fourth decimal: the elevation's square root, the azimuth's
// base angle and the azimuth itself.
//
// Never fails. Non-finite inputs, or a latitude so small that its sine
// underflows, give NaN or infinite angles; Calculate() refuses those.
LookAngleResult ComputeLookAngles(const LookAngleInput& in);

}  // namespace dishaim
