#include <cmath>

#include "dishaim/compute.h"

namespace dishaim {
namespace {

// x / 180 * pi: divide first, then multiply; the other order changes the
// last bit, and with it some fourth decimals the window shows.
double Radians(double degrees) { return degrees / 180 * kPi; }

// West longitudes become East ones, 0..360.
double ToEast(double lon, bool west) { return west ? kFullTurnDeg - lon : lon; }

// Satellite minus site, East positive: across the 0 meridian when that is
// under 83 degrees, otherwise the direct difference.
double LongitudeDifference(double sat_east, double site_east, bool site_west) {
  const double across = site_west ? sat_east + (kFullTurnDeg - site_east)
                                  : -(site_east + (kFullTurnDeg - sat_east));
  const double direct = sat_east - site_east;
  return std::fabs(across) < kWrapThresholdDeg ? across : direct;
}

}  // namespace

LookAngleResult ComputeLookAngles(const LookAngleInput& in) {
  const double sat_lon = ToEast(in.sat_lon, in.sat_west);
  const double site_lon = ToEast(in.site_lon, in.site_west);
  // -0 == 0 too, and is replaced the same way.
  const double site_lat =
      in.site_lat == 0 ? kZeroLatitudeSubstituteDeg : in.site_lat;

  const double d = LongitudeDifference(sat_lon, site_lon, in.site_west);
  const double cos_lat = std::cos(Radians(site_lat));
  const double cos_d = std::cos(Radians(d));

  // The latitude is compared as typed, not its magnitude.
  if (site_lat > kCoverageLimitDeg || cos_lat * cos_d < kOrbitRatio ||
      std::fabs(d) > kCoverageLimitDeg) {
    return LookAngleResult{};
  }

  LookAngleResult out;
  out.in_coverage = true;

  const double num = cos_lat * cos_d - kOrbitRatio;
  const float s =
      static_cast<float>(std::sqrt(1 - cos_lat * cos_lat * cos_d * cos_d));
  out.elevation = std::atan(num / static_cast<double>(s)) * 180 / kPi;

  const double q = std::tan(Radians(d)) / std::sin(Radians(site_lat));
  const float a0 = static_cast<float>(std::fabs(std::atan(q) * 180 / kPi));
  const double base = a0;  // exact widening; sums are rounded to binary32 below
  if (in.site_north) {
    // Due south (d == 0) reads 180 from the north...
    out.azimuth = static_cast<float>(d <= 0 ? base + 180 : 180 - base);
  } else {
    // ...and 0 from the south.
    out.azimuth = static_cast<float>(d < 0 ? 360 - base : base);
  }
  return out;
}

}  // namespace dishaim
