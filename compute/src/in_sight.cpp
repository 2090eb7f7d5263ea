#include "dishaim/in_sight.h"

#include <algorithm>
#include <cmath>

namespace dishaim {

namespace {

constexpr std::int64_t kScale = Fixed4::kScale;
constexpr std::int64_t kHalfTurn = 180 * kScale;
constexpr std::int64_t kFullTurn = 2 * kHalfTurn;

}  // namespace

SatelliteLongitude SatelliteLongitude::FromFixed4(Fixed4 lon_east) {
  const std::int64_t magnitude = lon_east.count < 0 ? -lon_east.count : lon_east.count;
  return SatelliteLongitude{TypedNumber{false, static_cast<double>(magnitude) / kScale},
                            lon_east.count < 0};
}

Observer Observe(const Site& site, double decimal_year) {
  Observer o;
  o.site = site;
  o.lon_east = site.LonEast();
  o.lat = site.Lat();
  o.declination = MagneticDeclination(o.lat, o.lon_east, 0, decimal_year);
  return o;
}

Sighting See(const Observer& observer, const SatelliteLongitude& satellite) {
  TypedFields fields;
  fields.sat_lon = satellite.magnitude;
  fields.sat_west = satellite.west;
  observer.site.FillFields(fields);
  Sighting s;
  s.shown = Calculate(fields);
  const double sat_east = satellite.East();
  s.sky_offset = LongitudeOffsetDeg(sat_east, observer.lon_east);
  if (s.shown.verdict != Verdict::kComputed) return s;
  s.skew = LnbSkewDeg(observer.lon_east, observer.lat, sat_east);
  s.bearing = CompassBearingDeg(s.shown.azimuth_degrees, observer.declination.degrees);
  s.range_km = SlantRangeKm(observer.lon_east, observer.lat, sat_east);
  s.motor_angle = MotorAngleDeg(observer.lon_east, observer.lat, sat_east);
  s.diseqc = GotoAngularPosition(s.motor_angle, observer.lat < 0);
  s.mount_miss = PolarMountMissDeg(observer.lon_east, observer.lat, sat_east);
  return s;
}

SkyView SeeCatalogue(const Observer& observer, const std::vector<Satellite>& satellites) {
  SkyView view;
  for (const Satellite& satellite : satellites) {
    Sighting s = See(observer, SatelliteLongitude::FromFixed4(satellite.lon));
    if (s.shown.verdict == Verdict::kComputed) {
      view.in_sight.push_back({&satellite, std::move(s)});
    } else if (s.shown.verdict == Verdict::kRefused) {
      view.unshown.push_back({&satellite, std::move(s)});
    }
  }
  std::stable_sort(view.in_sight.begin(), view.in_sight.end(),
                   [](const SkyEntry& a, const SkyEntry& b) {
                     return a.sighting.sky_offset < b.sighting.sky_offset;
                   });
  return view;
}

ArcGrid::ArcGrid(double site_lon_east, Fixed4 step) : step_(step.count) {
  if (step_ <= 0) return;
  const double site_east = std::isfinite(site_lon_east) ? WrapDegrees360(site_lon_east) : 0;
  const auto anchor_degree = static_cast<std::int64_t>(std::floor(site_east + 0.5)) % 360;
  anchor_ = anchor_degree * kScale;
  // The anchor's offset from the site, within half a degree.
  const auto site_count = static_cast<std::int64_t>(std::llround(site_east * kScale));
  std::int64_t offset = anchor_ - site_count;
  if (offset > kHalfTurn) offset -= kFullTurn;
  if (offset <= -kHalfTurn) offset += kFullTurn;
  first_ = -((kHalfTurn + offset - 1) / step_);
  last_ = (kHalfTurn - offset) / step_;
}

Fixed4 ArcGrid::At(std::int64_t index) const {
  std::int64_t east = (anchor_ + index * step_) % kFullTurn;
  if (east < 0) east += kFullTurn;
  if (east > kHalfTurn) east -= kFullTurn;
  return Fixed4{east};
}

}  // namespace dishaim
