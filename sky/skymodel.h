// What the sky chart shows for a site: the visible part of the
// geostationary arc and every catalogue satellite on it, with the figures
// the calculator and dishaim-cli give.
#pragma once

#include <QDate>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "dishaim/catalogue.h"
#include "dishaim/motor.h"
#include "horizonmask.h"

namespace dishaim::sky {

// A site as typed, read as leniently as the calculator reads its boxes.
struct SiteInput {
  QString lon_text;
  bool lon_west = false;
  QString lat_text;
  bool lat_north = true;
  QDate date;  // for the declination
};

struct SkySatellite {
  QString name;
  std::int64_t lon_count = 0;  // signed ten-thousandths, as the catalogue names it
  QString longitude;           // "105.5E"
  float azimuth = 0;           // degrees, as the calculator computes it
  double elevation = 0;
  QString azimuth_text;        // as the calculator shows them
  QString elevation_text;
  double skew = 0;             // LNB skew, degrees, + clockwise from behind
  double bearing = 0;          // compass bearing, degrees
  double range_km = 0;
  double motor_angle = 0;      // hour angle from the site, degrees, + West
  std::optional<DiseqcCommand> diseqc;  // the goto command for it
  double mount_miss = 0;       // how far a simple polar mount misses it, degrees
  QString bands;               // "C(H,V) Ku(H,V)"
  bool hidden = false;         // below the drawn horizon
};

struct SkyChart {
  // Empty when the chart can be drawn; else what to tell the user.
  QString problem;
  bool refused = false;  // the problem is the site's text, not the sky
  double site_lon_east = 0;  // signed degrees
  double site_lat = 0;
  bool north = true;
  double centre_azimuth = 180;  // the chart faces the equator
  double declination = 0;       // degrees, + east
  bool extrapolated = false;
  // (azimuth, elevation) along the visible arc, from the west horizon to the east.
  std::vector<QPointF> arc;
  std::vector<double> arc_motor_angle;  // the motor angle at each point of `arc`
  // For a motorised dish: its travel either way, the polar mount's set-up,
  // the arc it reaches (offsets from the site's longitude) and how far a
  // simple mount misses the arc at the ends of that reach.
  std::optional<double> motor_limit;
  PolarMountSetting mount;
  std::optional<MotorReach> reach;
  double reach_end_miss = 0;
  std::vector<SkySatellite> satellites;  // in sight, in the same order
};

// The chart for a site. A site that is refused (an empty box, a number too
// large) or sees no part of the arc (beyond latitude 81.3) gives a chart
// with a problem and nothing else in it. `motor_limit` is a motor's travel
// either way, degrees, for a dish on a motorised polar mount.
SkyChart BuildChart(const SiteInput& site, const std::vector<Satellite>& catalogue,
                    const HorizonMask& mask, std::optional<double> motor_limit = std::nullopt);

// Marks the satellites the mask hides, after the mask changes.
void ApplyMask(SkyChart& chart, const HorizonMask& mask);

}  // namespace dishaim::sky
