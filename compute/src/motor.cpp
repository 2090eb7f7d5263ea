#include "dishaim/motor.h"

#include <cmath>
#include <cstdio>

namespace dishaim {

namespace {

// Enough halvings to shrink any bracket within [0, 180] to adjacent doubles.
constexpr int kBisections = 80;

// The largest offset in [low, high] for which `inside` holds, given that
// it holds at `low` and not at `high` and changes once between them.
template <typename Inside>
double LastInside(double low, double high, Inside inside) {
  for (int i = 0; i < kBisections; ++i) {
    const double mid = low + (high - low) / 2;
    if (mid <= low || mid >= high) break;
    (inside(mid) ? low : high) = mid;
  }
  return low;
}

}  // namespace

double MotorAngleDeg(double site_lon_east, double site_lat, double sat_lon_east) {
  return ArcDirection(site_lon_east, site_lat, sat_lon_east).hour_angle;
}

PolarMountSetting PolarMount(double site_lat) {
  PolarMountSetting mount;
  mount.motor_elevation = 90 - std::fmin(std::fabs(site_lat), 90.0);
  // On the meridian the arc stands at its greatest declination.
  mount.declination_offset = std::fabs(ArcDirection(0, site_lat, 0).declination);
  return mount;
}

double PolarMountMissDeg(double site_lon_east, double site_lat, double sat_lon_east) {
  const double at_meridian = PolarMount(site_lat).declination_offset;
  const double here = std::fabs(ArcDirection(site_lon_east, site_lat, sat_lon_east).declination);
  return std::fmax(0.0, at_meridian - here);
}

std::optional<MotorReach> ReachableArc(double site_lat, double limit_deg) {
  if (!(limit_deg > 0 && limit_deg <= 180)) return std::nullopt;
  const auto above_horizon = [&](double offset) { return ArcElevation(0, site_lat, offset) > 0; };
  if (!above_horizon(0)) return std::nullopt;
  MotorReach reach;
  // East of the site the hour angle is negative and grows in size with the
  // offset; the west end mirrors the east.
  const double horizon = LastInside(0, 180, above_horizon);
  const auto within_limit = [&](double offset) {
    return -ArcDirection(0, site_lat, offset).hour_angle <= limit_deg;
  };
  reach.limited_by_motor = !within_limit(horizon);
  reach.east_offset = reach.limited_by_motor ? LastInside(0, horizon, within_limit) : horizon;
  reach.west_offset = -reach.east_offset;
  return reach;
}

std::optional<DiseqcCommand> GotoAngularPosition(double motor_angle_deg, bool southern_site) {
  if (!std::isfinite(motor_angle_deg)) return std::nullopt;
  const double sixteenths = std::round(std::fabs(motor_angle_deg) * 16);
  if (sixteenths > kDiseqcMaxAngleDeg * 16) return std::nullopt;
  const auto count = static_cast<unsigned>(sixteenths);
  const bool sky_west = motor_angle_deg > 0;
  // Facing north, a southern motor's own West is the sky's east.
  const bool motor_west = count == 0 || sky_west != southern_site;
  const unsigned nibble = motor_west ? kDiseqcWest : kDiseqcEast;
  DiseqcCommand command;
  command.bytes = {kDiseqcFraming, kDiseqcPolarPositioner, kDiseqcGotoAngle,
                   static_cast<std::uint8_t>(nibble << 4 | count >> 8),
                   static_cast<std::uint8_t>(count & 0xFF)};
  command.sent_angle = count == 0 ? 0 : (sky_west ? 1 : -1) * (count / 16.0);
  return command;
}

std::string FormatMotorAngle(double motor_angle_deg) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", std::fabs(motor_angle_deg));
  std::string shown = text;
  if (shown != "0.00") shown += motor_angle_deg > 0 ? 'W' : 'E';
  return shown;
}

std::string FormatArcLongitude(double lon_east) {
  const double lon = LongitudeOffsetDeg(lon_east, 0);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", std::fabs(lon));
  std::string shown = text;
  if (shown != "0.00" && shown != "180.00") shown += lon > 0 ? 'E' : 'W';
  return shown;
}

std::string FormatDiseqc(const DiseqcCommand& command) {
  std::string shown;
  for (const std::uint8_t b : command.bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(b));
    if (!shown.empty()) shown += ' ';
    shown += hex;
  }
  return shown;
}

}  // namespace dishaim
