#include "dishaim/geometry.h"

#include <cmath>
#include <numbers>

namespace dishaim {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// The arc point less the site, in the frame turned about the axis so that
// the site's meridian is the x-z half-plane with x > 0: x outward from the
// axis, y East, z North.
struct Relative {
  double x, y, z;
  double up_x, up_z;  // the site's vertical (the ellipsoid's normal)
};

Relative ArcLessSite(double site_lon_east, double site_lat, double sat_lon_east) {
  const double phi = site_lat * kDegree;
  const double sin_phi = std::sin(phi), cos_phi = std::cos(phi);
  // Radius of curvature in the prime vertical.
  const double n = kWgs84SemiMajorKm / std::sqrt(1 - kWgs84EccentricitySquared * sin_phi * sin_phi);
  const double dlon = LongitudeOffsetDeg(sat_lon_east, site_lon_east) * kDegree;
  return Relative{kGeostationaryRadiusKm * std::cos(dlon) - n * cos_phi,
                  kGeostationaryRadiusKm * std::sin(dlon), -n * (1 - kWgs84EccentricitySquared) * sin_phi,
                  cos_phi, sin_phi};
}

}  // namespace

double WrapDegrees360(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0) wrapped += 360;
  // fmod of a tiny negative value plus 360 can round to 360 itself.
  if (wrapped >= 360) wrapped = 0;
  return wrapped;
}

double LongitudeOffsetDeg(double to_east, double from_east) {
  double d = std::remainder(to_east - from_east, 360.0);
  if (d <= -180) d += 360;
  return d;
}

EquatorialDirection ArcDirection(double site_lon_east, double site_lat, double sat_lon_east) {
  const Relative v = ArcLessSite(site_lon_east, site_lat, sat_lon_east);
  EquatorialDirection d;
  // West is -y; adding +0 turns a -0 on the meridian into +0.
  d.hour_angle = std::atan2(-v.y, v.x) / kDegree + 0.0;
  d.declination = std::atan2(v.z, std::hypot(v.x, v.y)) / kDegree;
  return d;
}

double ArcElevation(double site_lon_east, double site_lat, double sat_lon_east) {
  const Relative v = ArcLessSite(site_lon_east, site_lat, sat_lon_east);
  const double range = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  const double up = (v.x * v.up_x + v.z * v.up_z) / range;
  return std::asin(std::fmax(-1.0, std::fmin(1.0, up))) / kDegree;
}

}  // namespace dishaim
