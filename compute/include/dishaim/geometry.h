// dishaim: where the geostationary arc lies as seen from a site on the
// WGS 84 ellipsoid, in the frame of the Earth's axis.
//
// Longitudes are signed degrees, East positive; latitudes signed geodetic
// degrees, North positive. Distances are in km.
#pragma once

namespace dishaim {

// The WGS 84 ellipsoid (NIMA TR8350.2, 3rd edition, 2000): equatorial
// radius, km, and flattening.
inline constexpr double kWgs84SemiMajorKm = 6378.137;
inline constexpr double kWgs84Flattening = 1 / 298.257223563;
// Its first eccentricity, squared.
inline constexpr double kWgs84EccentricitySquared = kWgs84Flattening * (2 - kWgs84Flattening);
// Radius of the geostationary orbit, km: GM / (2 pi / sidereal day)^2,
// cube-rooted.
inline constexpr double kGeostationaryRadiusKm = 42164.17;

// An angle in degrees as the same direction in [0, 360): azimuths and
// bearings. A tiny negative value, which would round to 360 itself, gives
// 0. NaN and infinities give NaN.
double WrapDegrees360(double degrees);

// A position in the Earth-centred, Earth-fixed frame (x towards 0E on the
// equator, z towards the North Pole), or in that frame turned about the
// axis, km; or a difference of two.
struct Vector3 {
  double x = 0, y = 0, z = 0;
};

// `to` less `from`, in (-180, 180]: across the sky from the west horizon
// (most negative) to the east, for a satellite seen from a site.
double LongitudeOffsetDeg(double to_east, double from_east);

// The direction from a site to a point of the arc, taken about the Earth's
// axis: what a polar mount, whose one axis is parallel to the Earth's,
// turns through and tips by.
struct EquatorialDirection {
  double hour_angle = 0;   // degrees from the site's meridian, in (-180, 180], + West
  double declination = 0;  // degrees above the equatorial plane through the site, + North
};

// The arc point less the site, in the Earth-fixed frame turned about the
// axis to the site's meridian: x outward from the axis, y East, z North.
// Depends on the longitudes only through their difference, taken across
// the 0/360 seam, so that mirror-image questions give mirror-image answers.
Vector3 ArcLessSiteInMeridianFrame(double site_lon_east, double site_lat, double sat_lon_east);

// The arc point at `sat_lon_east` seen from a site at height 0 on the
// ellipsoid. Geometric: no refraction, no aberration (the satellite keeps
// its place in the Earth's frame). Depends on the longitudes only through
// their difference, taken across the 0/360 seam. The hour angle is +0 (never
// -0) for a satellite on the site's meridian. Latitudes beyond +-90 are not
// meaningful; the result is finite for every finite input.
EquatorialDirection ArcDirection(double site_lon_east, double site_lat, double sat_lon_east);

// The geometric elevation of that arc point above the site's horizon plane
// (square to the ellipsoid's normal), degrees in [-90, 90].
double ArcElevation(double site_lon_east, double site_lat, double sat_lon_east);

// A site at height 0 on the ellipsoid, and the point of the arc at a
// longitude, in that frame.
Vector3 SiteEcef(double site_lon_east, double site_lat);
Vector3 ArcPointEcef(double sat_lon_east);

// A direction in a site's sky: azimuth clockwise from true north in
// [0, 360), elevation above the horizon plane (square to the ellipsoid's
// normal) in [-90, 90], degrees. Straight up or down, the azimuth is 0.
struct SkyDirection {
  double azimuth = 0;
  double elevation = 0;
};

// The direction of `seen` (a vector from the site, in the Earth-fixed
// frame) in the site's sky.
SkyDirection ToSky(const Vector3& seen, double site_lon_east, double site_lat);

// The angle between two vectors, degrees in [0, 180], accurate for angles
// near 0 and 180 alike.
double AngleBetweenDeg(const Vector3& a, const Vector3& b);

}  // namespace dishaim
