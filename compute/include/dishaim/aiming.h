// dishaim: what a dish needs besides its azimuth and elevation: the LNB's
// skew, the distance to the satellite, and the compass bearing of the
// azimuth through the magnetic declination.
//
// Unlike the look angles, which keep the calculator's short pi and binary32
// roundings in every digit they show, these are exact geometry on the
// WGS 84 ellipsoid with the full-precision pi.
#pragma once

#include <chrono>

#include "dishaim/geometry.h"  // the ellipsoid, the orbit, LongitudeOffsetDeg

namespace dishaim {

// Longitudes here are signed, East positive, in degrees; latitudes signed,
// North positive.

// The LNB's skew (polarisation offset) in degrees: the angle, seen along
// the line of sight, from the site's vertical to the Earth's axis, which a
// geostationary satellite's polarisation follows (the satellite's
// parallactic angle). Exact on the WGS 84 ellipsoid: no sphere, and the
// satellite at its finite distance. Positive means turn the LNB clockwise
// as seen from behind the dish, looking towards the satellite, in either
// hemisphere: satellites west of a northern site, or east of a southern
// one. A polarisation is a line, so the turn is the smaller one, in
// [-90, 90]: 0 (never -0) when the satellite is due south or due north,
// and a quarter turn on the equator. Never NaN for finite input.
double LnbSkewDeg(double site_lon_east, double site_lat, double sat_lon_east);

// Straight-line distance from the site (at height 0 on the WGS 84
// ellipsoid) to the satellite, km.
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
