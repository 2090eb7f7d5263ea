// dishaim: the sun as a dish sees it. Twice a year the sun passes behind
// each satellite for a few minutes a day and drowns its signal (a sun
// outage); once a day it stands at the satellite's azimuth, when the
// shadow of a plumb line points the way to aim.
//
// Instants are seconds of UTC since 1970-01-01T00:00:00 (POSIX time), with
// UT1 taken equal to UTC: they differ by under 0.9 s, which moves the sun
// under 0.004 degrees across the sky. Sites are on the WGS 84 ellipsoid at
// height 0 (geometry.h).
#pragma once

#include <vector>

#include "dishaim/geometry.h"

namespace dishaim {

// The sun's direction from the Earth's centre and its distance: apparent
// (aberration and nutation included) and geocentric, in the Earth-fixed
// frame, km. VSOP87 as abridged by Meeus gives the Earth's orbit to about
// 1 arcsecond from 2000 BC to AD 6000.
Vector3 SunEcef(double utc_seconds);

// The sun in the site's sky: topocentric (parallax included), apparent,
// without refraction.
SkyDirection SunFromSite(double utc_seconds, double site_lon_east, double site_lat);

// The angle between the sun and the point of the arc at `sat_lon_east`,
// seen from the site, degrees in [0, 180].
double SunArcAngleDeg(double utc_seconds, double site_lon_east, double site_lat,
                      double sat_lon_east);

// Usual dishes: a 0.6 m dish for Ku band at 12.5 GHz.
inline constexpr double kDefaultDishMetres = 0.6;
inline constexpr double kDefaultFrequencyGhz = 12.5;
// The sun's apparent radius, degrees, to the nearest hundredth of the year's range.
inline constexpr double kSunRadiusDeg = 0.25;

// The largest sun-to-satellite angle that drowns the signal: half the
// dish's 3 dB beamwidth, 70 lambda / D degrees, plus the sun's radius:
// 35 lambda / D + 0.25, lambda = c / f. Dish diameter in metres and
// frequency in GHz, both finite and above 0. 1.65 degrees for the usual
// Ku dish, 1.73 for 1.8 m at 3.95 GHz.
double OutageThresholdDeg(double dish_metres, double frequency_ghz);

// One day's outage: the sun within the threshold of the satellite from
// `start` to `end`, nearest at `peak`, by `least_angle` degrees.
struct SunOutage {
  double start = 0, peak = 0, end = 0;  // UTC seconds
  double least_angle = 0;
};

// The longest span the searches below take, days: a leap year and a day.
inline constexpr double kMaxSearchDays = 367;

// Every outage whose peak lies in [from, to), in time order, for a
// threshold from 0 to kMaxOutageThresholdDeg. Start and end are found to
// a millisecond by bisection, the peak by golden-section search. An
// outage begins the day before or ends the day after its peak if it must.
// None for a span that is not finite or longer than kMaxSearchDays.
inline constexpr double kMaxOutageThresholdDeg = 20;
std::vector<SunOutage> SunOutages(double site_lon_east, double site_lat, double sat_lon_east,
                                  double from_utc, double to_utc, double threshold_deg);

// A moment when the sun stands at the satellite's azimuth (its true
// azimuth on the ellipsoid) with the sun above the horizon: the shadow of a
// plumb line then points directly away from the satellite.
struct ShadowMoment {
  double utc = 0;             // to a millisecond
  double sun_elevation = 0;   // degrees
};

// Every such moment in [from, to), in time order: usually one a day; none
// when the sun is down at that azimuth; two where the sun passes between
// the zenith and the pole and turns back. None for a span that is not
// finite or longer than kMaxSearchDays.
std::vector<ShadowMoment> ShadowMoments(double site_lon_east, double site_lat,
                                        double sat_lon_east, double from_utc, double to_utc);

}  // namespace dishaim
