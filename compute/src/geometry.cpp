#include "dishaim/geometry.h"

#include <cmath>
#include <numbers>

namespace dishaim {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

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

Vector3 ArcLessSiteInMeridianFrame(double site_lon_east, double site_lat, double sat_lon_east) {
  const double phi = site_lat * kDegree;
  const double sin_phi = std::sin(phi), cos_phi = std::cos(phi);
  // Radius of curvature in the prime vertical.
  const double n = kWgs84SemiMajorKm / std::sqrt(1 - kWgs84EccentricitySquared * sin_phi * sin_phi);
  const double dlon = LongitudeOffsetDeg(sat_lon_east, site_lon_east) * kDegree;
  return Vector3{kGeostationaryRadiusKm * std::cos(dlon) - n * cos_phi,
                 kGeostationaryRadiusKm * std::sin(dlon),
                 -n * (1 - kWgs84EccentricitySquared) * sin_phi};
}

EquatorialDirection ArcDirection(double site_lon_east, double site_lat, double sat_lon_east) {
  const Vector3 v = ArcLessSiteInMeridianFrame(site_lon_east, site_lat, sat_lon_east);
  EquatorialDirection d;
  // West is -y; adding +0 turns a -0 on the meridian into +0.
  d.hour_angle = std::atan2(-v.y, v.x) / kDegree + 0.0;
  d.declination = std::atan2(v.z, std::hypot(v.x, v.y)) / kDegree;
  return d;
}

double ArcElevation(double site_lon_east, double site_lat, double sat_lon_east) {
  const Vector3 v = ArcLessSiteInMeridianFrame(site_lon_east, site_lat, sat_lon_east);
  const double phi = site_lat * kDegree;
  const double range = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  const double up = (v.x * std::cos(phi) + v.z * std::sin(phi)) / range;
  return std::asin(std::fmax(-1.0, std::fmin(1.0, up))) / kDegree;
}

Vector3 SiteEcef(double site_lon_east, double site_lat) {
  const double phi = site_lat * kDegree, lambda = site_lon_east * kDegree;
  const double sin_phi = std::sin(phi), cos_phi = std::cos(phi);
  const double n = kWgs84SemiMajorKm / std::sqrt(1 - kWgs84EccentricitySquared * sin_phi * sin_phi);
  return Vector3{n * cos_phi * std::cos(lambda), n * cos_phi * std::sin(lambda),
                 n * (1 - kWgs84EccentricitySquared) * sin_phi};
}

Vector3 ArcPointEcef(double sat_lon_east) {
  const double lambda = sat_lon_east * kDegree;
  return Vector3{kGeostationaryRadiusKm * std::cos(lambda),
                 kGeostationaryRadiusKm * std::sin(lambda), 0};
}

SkyDirection ToSky(const Vector3& seen, double site_lon_east, double site_lat) {
  const double phi = site_lat * kDegree, lambda = site_lon_east * kDegree;
  const double sin_phi = std::sin(phi), cos_phi = std::cos(phi);
  const double sin_l = std::sin(lambda), cos_l = std::cos(lambda);
  // East, north and up at the site.
  const double east = -sin_l * seen.x + cos_l * seen.y;
  const double along = cos_l * seen.x + sin_l * seen.y;  // outward from the axis
  const double north = -sin_phi * along + cos_phi * seen.z;
  const double up = cos_phi * along + sin_phi * seen.z;
  SkyDirection d;
  d.elevation = std::atan2(up, std::hypot(east, north)) / kDegree;
  d.azimuth = std::atan2(east, north) / kDegree;
  if (d.azimuth < 0) d.azimuth += 360;
  if (d.azimuth >= 360) d.azimuth = 0;  // a tiny negative plus 360
  return d;
}

double AngleBetweenDeg(const Vector3& a, const Vector3& b) {
  const double cx = a.y * b.z - a.z * b.y, cy = a.z * b.x - a.x * b.z, cz = a.x * b.y - a.y * b.x;
  const double dot = a.x * b.x + a.y * b.y + a.z * b.z;
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) / kDegree;
}

}  // namespace dishaim
