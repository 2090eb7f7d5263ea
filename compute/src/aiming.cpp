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

// A geodetic place as geocentric spherical coordinates: the distance from
// the Earth's centre, km, and the geocentric latitude, radians.
struct Geocentric {
  double r = 0;
  double phi_c = 0;
};

// `phi`: geodetic latitude, radians, short of the poles; `height_km` above
// the WGS 84 ellipsoid.
Geocentric ToGeocentric(double phi, double height_km) {
  const double sin_phi = std::sin(phi);
  const double rc = kWgs84A / std::sqrt(1 - kWgs84E2 * sin_phi * sin_phi);
  const double p = (rc + height_km) * std::cos(phi);
  const double z = (rc * (1 - kWgs84E2) + height_km) * sin_phi;
  const double r = std::hypot(p, z);
  return {r, std::asin(z / r)};
}

using DegreeOrderTable = std::array<std::array<double, kMaxDegree + 1>, kMaxDegree + 1>;

// The square-root factors of the Legendre recursions, which depend on the
// degree n and order m alone.
struct LegendreFactors {
  std::array<double, kMaxDegree + 1> diagonal{};  // sqrt((2n-1) / 2n)
  DegreeOrderTable back{}, norm{};
  LegendreFactors() {
    for (int n = 1; n <= kMaxDegree; ++n) {
      diagonal[n] = n == 1 ? 1 : std::sqrt((2.0 * n - 1) / (2.0 * n));
      for (int m = 0; m < n; ++m) {
        back[n][m] = n - 2 >= m ? std::sqrt((n - 1.0) * (n - 1.0) - 1.0 * m * m) : 0;
        norm[n][m] = 1 / std::sqrt(1.0 * n * n - 1.0 * m * m);
      }
    }
  }
};

// Schmidt semi-normalised associated Legendre functions P[n][m] of
// cos(colatitude), and their derivatives dP with respect to colatitude, for
// n up to kMaxDegree, by the usual recursions. `cos_t`, `sin_t`: the cosine
// and sine of the geocentric colatitude; sin_t > 0 away from the poles.
struct Legendre {
  DegreeOrderTable P{}, dP{};
};

Legendre SchmidtLegendre(double cos_t, double sin_t) {
  static const LegendreFactors k;
  Legendre f;
  auto& P = f.P;
  auto& dP = f.dP;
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
  return f;
}

// The field's components in the geocentric frame, nT: north, east (not yet
// divided by the cosine of the geocentric latitude) and down.
struct FieldSum {
  double north = 0, east = 0, down = 0;
};

// Sums the model's terms at geocentric radius `r` km and longitude `lambda`
// radians, `dt` years after the model's epoch (the secular change is linear
// in dt).
FieldSum SumField(const Legendre& f, double r, double lambda, double dt) {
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

  FieldSum sum;
  for (const Coefficient& c : kWmm2025) {
    const double g = c.g + dt * c.g_per_year;
    const double h = c.h + dt * c.h_per_year;
    const double along = g * cos_ml[c.m] + h * sin_ml[c.m];
    sum.north += ratio[c.n] * along * f.dP[c.n][c.m];
    sum.east += ratio[c.n] * c.m * (g * sin_ml[c.m] - h * cos_ml[c.m]) * f.P[c.n][c.m];
    sum.down -= (c.n + 1) * ratio[c.n] * along * f.P[c.n][c.m];
  }
  return sum;
}

}  // namespace

Declination MagneticDeclination(double lat, double lon_east, double height_km,
                                double decimal_year) {
  lat = std::clamp(lat, -kPoleGuardDeg, kPoleGuardDeg);
  const double phi = lat * kDegree;
  const double lambda = lon_east * kDegree;
  const Geocentric place = ToGeocentric(phi, height_km);
  const Legendre f = SchmidtLegendre(std::sin(place.phi_c), std::cos(place.phi_c));
  const FieldSum field = SumField(f, place.r, lambda, decimal_year - kWmmEpoch);
  // Back to the geodetic frame: only north turns (down does not matter to
  // the declination).
  const double east = field.east / std::cos(place.phi_c);
  const double tilt = place.phi_c - phi;
  const double x = field.north * std::cos(tilt) - field.down * std::sin(tilt);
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
