#include "dishaim/aiming.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace dishaim {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

}  // namespace

double LnbSkewDeg(double site_lon_east, double site_lat, double sat_lon_east) {
  // In the frame turned to the site's meridian (x outward from the axis,
  // y East, z North): the line of sight, the site's vertical, the axis.
  const Vector3 v = ArcLessSiteInMeridianFrame(site_lon_east, site_lat, sat_lon_east);
  const double phi = site_lat * kDegree;
  const double up_x = std::cos(phi), up_z = std::sin(phi);
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  const double ux = v.x / length, uy = v.y / length, uz = v.z / length;
  // Each projected across the line of sight.
  const double along_up = up_x * ux + up_z * uz;
  const double vx = up_x - along_up * ux, vy = -along_up * uy, vz = up_z - along_up * uz;
  const double px = -uz * ux, py = -uz * uy, pz = 1 - uz * uz;
  // The turn from the vertical to the axis about the line of sight: a
  // right-handed turn looks clockwise from behind the dish.
  const double cross_along = (vy * pz - vz * py) * ux + (vz * px - vx * pz) * uy +
                             (vx * py - vy * px) * uz;
  const double dot = vx * px + vy * py + vz * pz;
  double skew = std::atan2(cross_along, dot) / kDegree;
  // A polarisation is a line, not an arrow: the turn is the smaller way
  // round, which south of the equator is half a turn from the angle.
  if (skew > 90) skew -= 180;
  if (skew < -90) skew += 180;
  // +0 rather than -0 when the satellite is on the meridian.
  return skew + 0.0;
}

double SlantRangeKm(double site_lon_east, double site_lat, double sat_lon_east) {
  const Vector3 v = ArcLessSiteInMeridianFrame(site_lon_east, site_lat, sat_lon_east);
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

namespace {

struct Coefficient {
  int n, m;
  double g, h, g_per_year, h_per_year;  // nT, nT per year
};

constexpr Coefficient kWmm2025[] = {
#include "wmm2025_coefficients.inc"
};
constexpr double kWmmEpoch = 2025.0;
constexpr int kMaxDegree = 12;
// The model's reference radius, km, and the WGS 84 ellipsoid.
constexpr double kWmmReferenceRadiusKm = 6371.2;
constexpr double kWgs84A = kWgs84SemiMajorKm;
constexpr double kWgs84E2 = kWgs84EccentricitySquared;
// How near a pole the latitude may come.
constexpr double kPoleGuardDeg = 90 - 1e-7;

static_assert(std::size(kWmm2025) == (kMaxDegree + 1) * (kMaxDegree + 2) / 2 - 1,
              "one coefficient row for each degree and order");

}  // namespace

Declination MagneticDeclination(double lat, double lon_east, double height_km,
                                double decimal_year) {
  lat = std::clamp(lat, -kPoleGuardDeg, kPoleGuardDeg);
  const double phi = lat * kDegree;
  const double lambda = lon_east * kDegree;

  // Geodetic to geocentric spherical coordinates.
  const double sin_phi = std::sin(phi);
  const double rc = kWgs84A / std::sqrt(1 - kWgs84E2 * sin_phi * sin_phi);
  const double p = (rc + height_km) * std::cos(phi);
  const double z = (rc * (1 - kWgs84E2) + height_km) * sin_phi;
  const double r = std::hypot(p, z);
  const double phi_c = std::asin(z / r);

  // Schmidt semi-normalised associated Legendre functions of cos(colatitude)
  // and their derivatives with respect to colatitude, by the usual
  // recursions; their square-root factors depend on n and m alone.
  struct Factors {
    std::array<double, kMaxDegree + 1> diagonal{};  // sqrt((2n-1) / 2n)
    std::array<std::array<double, kMaxDegree + 1>, kMaxDegree + 1> back{}, norm{};
    Factors() {
      for (int n = 1; n <= kMaxDegree; ++n) {
        diagonal[n] = n == 1 ? 1 : std::sqrt((2.0 * n - 1) / (2.0 * n));
        for (int m = 0; m < n; ++m) {
          back[n][m] = n - 2 >= m ? std::sqrt((n - 1.0) * (n - 1.0) - 1.0 * m * m) : 0;
          norm[n][m] = 1 / std::sqrt(1.0 * n * n - 1.0 * m * m);
        }
      }
    }
  };
  static const Factors k;
  const double cos_t = std::sin(phi_c);
  const double sin_t = std::cos(phi_c);
  std::array<std::array<double, kMaxDegree + 1>, kMaxDegree + 1> P{}, dP{};
  P[0][0] = 1;
  for (int n = 1; n <= kMaxDegree; ++n) {
    for (int m = 0; m < n; ++m) {
      const double prev2 = n - 2 >= m ? P[n - 2][m] : 0;
      const double dprev2 = n - 2 >= m ? dP[n - 2][m] : 0;
      P[n][m] = ((2.0 * n - 1) * cos_t * P[n - 1][m] - k.back[n][m] * prev2) * k.norm[n][m];
      dP[n][m] = ((2.0 * n - 1) * (cos_t * dP[n - 1][m] - sin_t * P[n - 1][m]) -
                  k.back[n][m] * dprev2) *
                 k.norm[n][m];
    }
    P[n][n] = k.diagonal[n] * sin_t * P[n - 1][n - 1];
    dP[n][n] = k.diagonal[n] * (sin_t * dP[n - 1][n - 1] + cos_t * P[n - 1][n - 1]);
  }

  // cos(m lambda), sin(m lambda) by the angle-sum rule, and (a/r)^(n+2).
  std::array<double, kMaxDegree + 1> cos_ml{}, sin_ml{}, ratio{};
  cos_ml[0] = 1;
  sin_ml[0] = 0;
  const double cos_l = std::cos(lambda), sin_l = std::sin(lambda);
  for (int m = 1; m <= kMaxDegree; ++m) {
    cos_ml[m] = cos_ml[m - 1] * cos_l - sin_ml[m - 1] * sin_l;
    sin_ml[m] = sin_ml[m - 1] * cos_l + cos_ml[m - 1] * sin_l;
  }
  const double a_over_r = kWmmReferenceRadiusKm / r;
  ratio[0] = a_over_r * a_over_r;
  for (int n = 1; n <= kMaxDegree; ++n) ratio[n] = ratio[n - 1] * a_over_r;

  // The field's north, east and down components in the geocentric frame.
  const double dt = decimal_year - kWmmEpoch;
  double north = 0, east = 0, down = 0;
  for (const Coefficient& c : kWmm2025) {
    const double g = c.g + dt * c.g_per_year;
    const double h = c.h + dt * c.h_per_year;
    const double along = g * cos_ml[c.m] + h * sin_ml[c.m];
    north += ratio[c.n] * along * dP[c.n][c.m];
    east += ratio[c.n] * c.m * (g * sin_ml[c.m] - h * cos_ml[c.m]) * P[c.n][c.m];
    down -= (c.n + 1) * ratio[c.n] * along * P[c.n][c.m];
  }
  east /= std::cos(phi_c);
  // Back to the geodetic frame: only north turns (down does not matter to
  // the declination).
  const double tilt = phi_c - phi;
  const double x = north * std::cos(tilt) - down * std::sin(tilt);
  const double y = east;

  Declination d;
  d.degrees = std::atan2(y, x) / kDegree;
  d.extrapolated = !(decimal_year >= kWmmValidFromYear && decimal_year < kWmmValidToYear);
  return d;
}

double DecimalYear(std::chrono::year_month_day day) {
  using std::chrono::sys_days;
  if (!day.ok()) return std::numeric_limits<double>::quiet_NaN();
  const sys_days start{day.year() / std::chrono::January / 1};
  const sys_days next{(day.year() + std::chrono::years{1}) / std::chrono::January / 1};
  return static_cast<int>(day.year()) +
         static_cast<double>((sys_days{day} - start).count()) /
             static_cast<double>((next - start).count());
}

double CompassBearingDeg(double true_azimuth, double declination) {
  return WrapDegrees360(true_azimuth - declination);
}

}  // namespace dishaim
