#include "dishaim/sun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dishaim {

namespace {

constexpr double kDegree = std::numbers::pi / 180;
constexpr double kArcsecond = kDegree / 3600;
constexpr double kSecondsPerDay = 86400;
// J2000.0, 2000-01-01T12:00:00 TT, as POSIX seconds (taken as UT here).
constexpr double kJ2000Utc = 946728000;
constexpr double kDaysPerCentury = 36525;
// The astronomical unit (IAU 2012 Resolution B2), km.
constexpr double kAuKm = 149597870.7;
// The speed of light, m/s.
constexpr double kLightMetresPerSecond = 299792458;
// The Earth's rate of turning, rad/s (IERS Conventions 2010).
constexpr double kEarthRotationRadPerSecond = 7.292115e-5;

// --- The Earth's orbit -----------------------------------------------------------------

enum Series { kL, kB, kR };
struct Term {
  Series series;
  int power;
  double a, b, c;
};
constexpr Term kVsop87Earth[] = {
#include "vsop87_earth.inc"
};
constexpr int kMaxPower = 5;

// TT less UT, seconds, for a decimal year. Since the leap second at the
// start of 2017, TT less UTC has been 32.184 s and 37 leap seconds; with UT1
// taken as UTC that is TT less UT, and it stays so until another leap
// second, which none can foresee. Before, the polynomials of F. Espenak and
// J. Meeus, "Polynomial Expressions for Delta T", in Five Millennium Canon
// of Solar Eclipses, NASA/TP-2006-214141 (2006), and their long-term
// parabola before 1986. A second of error moves the sun 0.00001 degrees.
double DeltaTSeconds(double year) {
  if (year >= 2017) return 69.184;
  if (year >= 2005) {
    const double t = year - 2000;
    return 62.92 + t * (0.32217 + t * 0.005589);
  }
  if (year >= 1986) {
    const double t = year - 2000;
    return 63.86 + t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
  }
  const double u = (year - 1820) / 100;
  return -20 + 32 * u * u;
}

// L, B (radians) and R (au) of the Earth, heliocentric, for tau Julian
// millennia of TT from J2000.0.
struct Heliocentric {
  double l, b, r;
};

Heliocentric EarthFromSun(double tau) {
  double sums[3][kMaxPower + 1] = {};
  for (const Term& t : kVsop87Earth) sums[t.series][t.power] += t.a * std::cos(t.b + t.c * tau);
  double value[3];
  for (int s = 0; s < 3; ++s) {
    double v = 0;
    for (int p = kMaxPower; p >= 0; --p) v = v * tau + sums[s][p];
    value[s] = v / 1e8;
  }
  return Heliocentric{value[kL], value[kB], value[kR]};
}

}  // namespace

Vector3 SunEcef(double utc_seconds) {
  // Days of UT from J2000.0, and the Julian centuries of TT.
  const double days_ut = (utc_seconds - kJ2000Utc) / kSecondsPerDay;
  const double year = 2000 + days_ut / 365.25;
  const double t = (days_ut + DeltaTSeconds(year) / kSecondsPerDay) / kDaysPerCentury;

  // Geocentric ecliptic longitude and latitude (J. Meeus, Astronomical
  // Algorithms, 2nd ed., 1998, ch. 25, "higher accuracy"), turned to the
  // FK5 system.
  const Heliocentric earth = EarthFromSun(t / 10);
  double lambda = earth.l + std::numbers::pi;
  double beta = -earth.b;
  const double lambda_fk5 = lambda - (1.397 * t + 0.00031 * t * t) * kDegree;
  lambda += (-0.09033 + 0.03916 * (std::cos(lambda_fk5) + std::sin(lambda_fk5)) * std::tan(beta)) *
            kArcsecond;
  beta += 0.03916 * (std::cos(lambda_fk5) - std::sin(lambda_fk5)) * kArcsecond;

  // Nutation to half an arcsecond, and the obliquity (Meeus, ch. 22).
  const double omega = (125.04452 + t * (-1934.136261 + t * (0.0020708 + t / 450000))) * kDegree;
  const double sun_mean = (280.4665 + 36000.7698 * t) * kDegree;
  const double moon_mean = (218.3165 + 481267.8813 * t) * kDegree;
  const double nutation_longitude =
      (-17.20 * std::sin(omega) - 1.32 * std::sin(2 * sun_mean) - 0.23 * std::sin(2 * moon_mean) +
       0.21 * std::sin(2 * omega)) *
      kArcsecond;
  const double nutation_obliquity =
      (9.20 * std::cos(omega) + 0.57 * std::cos(2 * sun_mean) + 0.10 * std::cos(2 * moon_mean) -
       0.09 * std::cos(2 * omega)) *
      kArcsecond;
  const double obliquity =
      (84381.448 + t * (-46.8150 + t * (-0.00059 + t * 0.001813))) * kArcsecond + nutation_obliquity;

  // Apparent: nutation, and the annual aberration.
  lambda += nutation_longitude - 20.4898 * kArcsecond / earth.r;

  // Right ascension and declination of the date.
  const double sin_l = std::sin(lambda), cos_l = std::cos(lambda);
  const double cos_e = std::cos(obliquity), sin_e = std::sin(obliquity);
  const double alpha = std::atan2(sin_l * cos_e - std::tan(beta) * sin_e, cos_l);
  const double delta = std::asin(std::sin(beta) * cos_e + std::cos(beta) * sin_e * sin_l);

  // Greenwich apparent sidereal time, from UT (Meeus, ch. 12).
  const double t_ut = days_ut / kDaysPerCentury;
  const double mean_sidereal = std::fmod(
      280.46061837 + 360.98564736629 * days_ut + t_ut * t_ut * (0.000387933 - t_ut / 38710000), 360.0);
  const double sidereal = mean_sidereal * kDegree + nutation_longitude * cos_e;

  const double east = alpha - sidereal;
  const double distance = earth.r * kAuKm;
  return Vector3{distance * std::cos(delta) * std::cos(east),
                 distance * std::cos(delta) * std::sin(east), distance * std::sin(delta)};
}

namespace {

Vector3 Minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The sun less the site, in the Earth-fixed frame, as the turning Earth
// carries the site: the diurnal aberration tips the sun's light by the
// site's speed over c (up to 0.32 arcseconds, towards the east).
Vector3 SunSeenFrom(double utc_seconds, const Vector3& site) {
  const Vector3 seen = Minus(SunEcef(utc_seconds), site);
  const double distance = std::sqrt(seen.x * seen.x + seen.y * seen.y + seen.z * seen.z);
  const double vx = -kEarthRotationRadPerSecond * site.y, vy = kEarthRotationRadPerSecond * site.x;
  const double scale = distance / (kLightMetresPerSecond / 1000);
  return Vector3{seen.x + vx * scale, seen.y + vy * scale, seen.z};
}

// The hour angle of a vector seen from a site, degrees, + West.
double HourAngleDeg(const Vector3& seen, double site_lon_east) {
  const double lambda = site_lon_east * kDegree;
  const double along = std::cos(lambda) * seen.x + std::sin(lambda) * seen.y;
  const double east = -std::sin(lambda) * seen.x + std::cos(lambda) * seen.y;
  return std::atan2(-east, along) / kDegree;
}

double Wrap180(double degrees) {
  double d = std::remainder(degrees, 360.0);
  if (d <= -180) d += 360;
  return d;
}

// The time between `low` and `high` (either way round) where `above` turns
// from false (at low) to true (at high), to a millisecond.
template <typename Above>
double Crossing(double low, double high, Above above) {
  while (std::fabs(high - low) > 1e-3) {
    const double mid = low + (high - low) / 2;
    (above(mid) ? high : low) = mid;
  }
  return low + (high - low) / 2;
}

// A span the searches take: finite, in order, and at most kMaxSearchDays.
bool SearchableSpan(double from_utc, double to_utc) {
  return std::isfinite(from_utc) && std::isfinite(to_utc) && from_utc < to_utc &&
         to_utc - from_utc <= kMaxSearchDays * kSecondsPerDay;
}

}  // namespace

SkyDirection SunFromSite(double utc_seconds, double site_lon_east, double site_lat) {
  return ToSky(SunSeenFrom(utc_seconds, SiteEcef(site_lon_east, site_lat)), site_lon_east,
               site_lat);
}

double SunArcAngleDeg(double utc_seconds, double site_lon_east, double site_lat,
                      double sat_lon_east) {
  const Vector3 site = SiteEcef(site_lon_east, site_lat);
  return AngleBetweenDeg(SunSeenFrom(utc_seconds, site), Minus(ArcPointEcef(sat_lon_east), site));
}

double OutageThresholdDeg(double dish_metres, double frequency_ghz) {
  const double wavelength = kLightMetresPerSecond / (frequency_ghz * 1e9);
  return 35 * wavelength / dish_metres + kSunRadiusDeg;
}

std::vector<SunOutage> SunOutages(double site_lon_east, double site_lat, double sat_lon_east,
                                  double from_utc, double to_utc, double threshold_deg) {
  std::vector<SunOutage> outages;
  if (!(threshold_deg > 0 && threshold_deg <= kMaxOutageThresholdDeg) || !SearchableSpan(from_utc, to_utc)) {
    return outages;
  }
  const Vector3 site = SiteEcef(site_lon_east, site_lat);
  const Vector3 satellite = Minus(ArcPointEcef(sat_lon_east), site);
  const double sat_hour_angle = HourAngleDeg(satellite, site_lon_east);
  const auto angle = [&](double t) { return AngleBetweenDeg(SunSeenFrom(t, site), satellite); };
  // The sun's hour angle grows by a turn a day.
  constexpr double kHourAngleRate = 360 / kSecondsPerDay;
  // An outage lasts about twice the threshold over the sun's pace across
  // the sky (a quarter degree a minute): search well beyond that.
  const double reach = std::min(6 * 3600.0, 1800 + 3 * threshold_deg / 0.2 * 60);

  // Each day the sun crosses the satellite's hour circle once: the closest
  // it comes that day is there.
  const double first_day = std::floor(from_utc / kSecondsPerDay) - 1;
  for (double day = first_day; day * kSecondsPerDay < to_utc + kSecondsPerDay; ++day) {
    double t = day * kSecondsPerDay + kSecondsPerDay / 2 +
               (sat_hour_angle - site_lon_east) / kHourAngleRate;
    for (int i = 0; i < 4; ++i) {
      t -= Wrap180(HourAngleDeg(SunSeenFrom(t, site), site_lon_east) - sat_hour_angle) /
           kHourAngleRate;
    }
    // The declinations differ too much for the sun to come near today.
    if (angle(t) > threshold_deg + 0.5) continue;

    // The closest approach, by golden-section search.
    constexpr double kGolden = 0.6180339887498949;
    double low = t - 3600, high = t + 3600;
    double a = high - kGolden * (high - low), b = low + kGolden * (high - low);
    double fa = angle(a), fb = angle(b);
    while (high - low > 1e-3) {
      if (fa < fb) {
        high = b, b = a, fb = fa;
        a = high - kGolden * (high - low), fa = angle(a);
      } else {
        low = a, a = b, fa = fb;
        b = low + kGolden * (high - low), fb = angle(b);
      }
    }
    SunOutage outage;
    outage.peak = low + (high - low) / 2;
    outage.least_angle = angle(outage.peak);
    if (outage.least_angle >= threshold_deg) continue;
    if (outage.peak < from_utc || outage.peak >= to_utc) continue;
    const auto outside = [&](double when) { return angle(when) >= threshold_deg; };
    outage.start = Crossing(outage.peak, outage.peak - reach, outside);
    outage.end = Crossing(outage.peak, outage.peak + reach, outside);
    outages.push_back(outage);
  }
  return outages;
}

std::vector<ShadowMoment> ShadowMoments(double site_lon_east, double site_lat,
                                        double sat_lon_east, double from_utc, double to_utc) {
  std::vector<ShadowMoment> moments;
  if (!SearchableSpan(from_utc, to_utc)) return moments;
  const Vector3 site = SiteEcef(site_lon_east, site_lat);
  const double sat_azimuth =
      ToSky(Minus(ArcPointEcef(sat_lon_east), site), site_lon_east, site_lat).azimuth;
  // The sun's azimuth less the satellite's, in (-180, 180].
  const auto offset = [&](double t) {
    return Wrap180(ToSky(SunSeenFrom(t, site), site_lon_east, site_lat).azimuth - sat_azimuth);
  };
  // Steps short enough that the sun cannot pass the azimuth and come back
  // between two of them, even near the zenith.
  constexpr double kStep = 120;
  double before = offset(from_utc);
  for (double t = from_utc; t < to_utc; t += kStep) {
    const double next_t = std::min(t + kStep, to_utc);
    const double after = offset(next_t);
    // A change of sign through 0, not through the opposite azimuth.
    if ((before < 0) != (after < 0) && std::fabs(before - after) < 180) {
      const bool rising = before < 0;
      const double when =
          Crossing(t, next_t, [&](double x) { return (offset(x) >= 0) == rising; });
      const double elevation = SunFromSite(when, site_lon_east, site_lat).elevation;
      if (elevation > 0 && when >= from_utc && when < to_utc) moments.push_back({when, elevation});
    }
    before = after;
  }
  return moments;
}

}  // namespace dishaim
