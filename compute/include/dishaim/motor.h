// dishaim: one dish driven across the whole arc by a DiSEqC 1.2 / USALS
// positioner on a polar mount.
//
// The motor turns the dish about an axis parallel to the Earth's, so the
// angle it turns to, counted from the site's meridian, is the satellite's
// hour angle seen from the site (geometry.h), not its azimuth. The mount is
// set up with two numbers: the motor elevation, the polar axis' tilt as the
// motor's scale reads it, and the declination offset, the dish's tilt down
// from the plane square to that axis so that its beam meets the arc on the
// meridian. Every figure here is geometric, on WGS 84: a motor's scale is
// fixed to the Earth, and refraction bends only the last few degrees above
// the horizon.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "dishaim/geometry.h"

namespace dishaim {

// The angle a motor turns to for the satellite at `sat_lon_east`: its hour
// angle from the site, degrees in (-180, 180], + West (the dish turns to
// the sky's west, whichever way the motor faces). Zero for a satellite on
// the site's meridian.
double MotorAngleDeg(double site_lon_east, double site_lat, double sat_lon_east);

struct PolarMountSetting {
  // 90 less the latitude's size: a polar axis at the latitude's angle above
  // the horizon, as the elevation scales on motors are marked. In [0, 90].
  double motor_elevation = 0;
  // The dish's tilt from the plane square to the polar axis, towards the
  // equator, degrees: the size of the arc's declination on the meridian.
  double declination_offset = 0;
};

// The two set-up numbers for a site (they do not depend on its longitude).
PolarMountSetting PolarMount(double site_lat);

// How far the beam of a simple polar mount, set up with PolarMount(), passes
// beyond the arc at the satellite at `sat_lon_east`, degrees (>= 0): the
// arc's declination shrinks towards its ends while the mount's stays fixed.
// Zero on the meridian; about 0.2 from Taipei at 51 degrees of hour angle.
double PolarMountMissDeg(double site_lon_east, double site_lat, double sat_lon_east);

// The part of the arc a motor that turns at most `limit_deg` either way
// from the meridian can reach and that is above the site's horizon, as
// satellite longitudes less the site's, degrees (East positive). The two
// ends are mirror images: west_offset == -east_offset. Nullopt when the
// whole arc is below the horizon (beyond about 81.3 degrees of latitude),
// or for a limit that is not a number from 0 to 180.
struct MotorReach {
  double west_offset = 0;      // <= 0
  double east_offset = 0;      // >= 0
  bool limited_by_motor = false;  // false: the horizon ends it first
};
std::optional<MotorReach> ReachableArc(double site_lat, double limit_deg);

// A motor with the usual travel of 75 degrees either way.
inline constexpr double kDefaultMotorLimitDeg = 75;

// The DiSEqC 1.2 "Goto angular position" command, framed for a positioner:
// E0 (command from the master, no reply wanted), 31 (a polar/azimuth
// positioner), 6E (goto angular position), then the angle in two bytes.
// The angle is sent in sixteenths of a degree, rounded to the nearest
// (halves away from zero): the first byte's low nibble counts 16 degrees,
// the second byte's high nibble whole degrees and its low nibble the
// binary fraction (not decimal tenths). The first byte's high nibble is the
// direction in the motor's own sense, 0xE East and 0xD West; a motor at a
// site south of the equator faces north, so its West turns the dish to the
// sky's east, and the nibble is the other one for the same hour angle.
struct DiseqcCommand {
  std::array<std::uint8_t, 5> bytes{};
  double sent_angle = 0;  // the angle the bytes say, + West in the sky, degrees
};
inline constexpr std::uint8_t kDiseqcFraming = 0xE0;
inline constexpr std::uint8_t kDiseqcPolarPositioner = 0x31;
inline constexpr std::uint8_t kDiseqcGotoAngle = 0x6E;
inline constexpr std::uint8_t kDiseqcEast = 0xE;
inline constexpr std::uint8_t kDiseqcWest = 0xD;
// The largest angle the two bytes hold: 0xFFF sixteenths.
inline constexpr double kDiseqcMaxAngleDeg = 4095.0 / 16;

// The command for a motor angle (MotorAngleDeg) at a site north (or on) or
// south of the equator. Nullopt for an angle that is not finite or that
// rounds beyond kDiseqcMaxAngleDeg. An angle that rounds to zero is sent as
// West 0 (D0 00), whichever side it came from.
std::optional<DiseqcCommand> GotoAngularPosition(double motor_angle_deg, bool southern_site);

// "51.20W", "18.57E", "0.00": a motor angle to two decimals with the sky
// side it turns to; one that rounds to zero has no side.
std::string FormatMotorAngle(double motor_angle_deg);

// "44.30E", "161.17W", "0.00", "180.00": a longitude (any finite value,
// taken round to (-180, 180]) to two decimals with its side.
std::string FormatArcLongitude(double lon_east);

// "E0 31 6E D3 33": the bytes in upper-case hex, one blank between.
std::string FormatDiseqc(const DiseqcCommand& command);

}  // namespace dishaim
