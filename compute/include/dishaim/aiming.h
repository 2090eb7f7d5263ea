// dishaim: what a dish needs besides its azimuth and elevation: the LNB's
// skew, the distance to the satellite, and the compass bearing of the
// azimuth through the magnetic declination.
//
// Unlike the look angles, which keep the short pi and the binary32
// roundings of the calculator's answers, these use the full-precision pi:
// no digit the window shows depends on them.
#pragma once

#include <chrono>

#include "dishaim/geometry.h"

namespace dishaim {

// Longitudes here are signed, East positive, in degrees; latitudes signed,
// North positive.

// Sphere radius for the slant range, km (WGS 84 equatorial radius).
inline constexpr double kEarthRadiusKm = kWgs84SemiMajorKm;

// The LNB's skew (polarisation offset) in degrees: atan(sin dLon / tan lat)
// with dLon = site minus satellite longitude, taken across the 0/360 seam so
// that |dLon| <= 180. Positive means turn the LNB clockwise as seen from
// behind the dish, looking towards the satellite, in either hemisphere.
// In (-90, 90) off the equator; on it, +90 or -90 by the sign of dLon, and
// 0 when the satellite is due south (or north). Never NaN for finite input.
double LnbSkewDeg(double site_lon_east, double site_lat, double sat_lon_east);

// Straight-line distance from the site (on a sphere of kEarthRadiusKm) to
// the satellite (at kGeostationaryRadiusKm), km.
double SlantRangeKm(double site_lon_east, double site_lat, double sat_lon_east);

// The World Magnetic Model 2025 (NOAA NCEI and the British Geological
// Survey, "The US/UK World Magnetic Model for 2025-2030", December 2024) is
// made for 2025.0 up to 2030.0.
inline constexpr double kWmmValidFromYear = 2025.0;
inline constexpr double kWmmValidToYear = 2030.0;

struct Declination {
  double degrees = 0;         // positive when magnetic north is east of true north
  bool extrapolated = false;  // the date lies outside the model's span
};

// Magnetic declination from the World Magnetic Model 2025 at a geodetic
// latitude and longitude, a height above the WGS 84 ellipsoid (km) and a
// date as a decimal year. Outside 2025.0 to 2030.0 the secular variation is
// extrapolated and the result says so. Latitudes are held within a hair of
// the poles, where declination has no meaning.
Declination MagneticDeclination(double lat, double lon_east, double height_km,
                                double decimal_year);

// A day of the Gregorian calendar (ok()) as a decimal year: the year plus
// the days before the day over the days in that year (2025-01-01 is 2025.0,
// 2024-07-02 is 2024.5). A day that is not ok() gives NaN.
double DecimalYear(std::chrono::year_month_day day);

// The compass bearing of a true azimuth, in [0, 360): azimuth minus the
// declination.
double CompassBearingDeg(double true_azimuth, double declination);

}  // namespace dishaim
