// What the sky chart shows for a site: the visible part of the
// geostationary arc and every catalogue satellite on it, with the figures
// the calculator and dishaim-cli give (all from dishaim/in_sight.h). The
// model holds numbers and kinds; the window and dishaim-cli word them.
#pragma once

#include <QDate>
#include <QPointF>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "dishaim/catalogue.h"
#include "dishaim/motor.h"
#include "dishaim/site.h"
#include "dishaim/sun.h"
#include "horizonmask.h"

namespace dishaim::sky {

// A site as typed into the window: two boxes, their sides, and the day.
struct SiteInput {
  QString lon_text;
  bool lon_west = false;
  QString lat_text;
  bool lat_north = true;
  QDate date;  // for the declination; invalid: today
};

// The typed site read one way for every figure: the boxes as leniently as
// the calculator reads them, the chosen sides, and a minus with a side
// chosen refused (SiteProblem::kMinusAndSide), never read two ways.
SiteReading ReadSiteInput(const SiteInput& input);

// A QDate as the core's calendar day.
std::chrono::year_month_day DayOf(const QDate& date);

struct SkySatellite {
  QString name;
  QString former;              // the slot's former names, "AsiaSat3S、AsiaSat 3S"
  Fixed4 lon;                  // signed, East positive, as the catalogue names it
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
  bool linear = false;         // heard in H or V: the skew applies to those
  bool circular = false;       // heard in L or R, which need no skew
  bool hidden = false;         // below the drawn horizon
};

// Satellites at one place of the arc (no more than 0.1 degree apart, as
// the catalogue counts one place): the chart gives them one dot and one
// name. Indices into SkyChart::satellites, which keeps them together.
struct SkyPlace {
  int first = 0;
  int count = 1;
  bool Holds(int satellite) const { return satellite >= first && satellite < first + count; }
};

// A point of the sun's path across the chart's day: where it stands, and
// the local hour when the point falls on a whole hour (else -1).
struct SunPathPoint {
  double azimuth = 0;
  double elevation = 0;
  int hour = -1;
  // The first point after the sun has been down (a day that begins or
  // ends in daylight may hold two stretches): not joined to the one before.
  bool after_night = false;
};

// Why there is no chart to draw.
enum class ChartProblem {
  kNone,
  kSite,       // the typed site cannot be read (site_problem says why)
  kPolarSite,  // beyond 81.3 degrees of latitude the whole arc is below the horizon
  kNoArc,      // no point of the arc can be shown from the site
};

struct SkyChart {
  ChartProblem problem = ChartProblem::kNone;
  SiteProblem site_problem = SiteProblem::kNone;  // for kSite
  Field site_field = Field::kNone;                // kSiteLon or kSiteLat, for kSite
  double site_lon_east = 0;  // signed degrees, in [-180, 180]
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
  // The chart's day and year in the local time zone, as UTC seconds from
  // each one's first midnight to the next, and the sun's path that day
  // while it is up, a point every kSunPathStepMinutes.
  double day_from = 0, day_to = 0;
  double year_from = 0, year_to = 0;
  std::vector<SunPathPoint> sun_path;
  std::vector<SkySatellite> satellites;  // in sight, in sky order
  std::vector<SkyPlace> places;          // the satellites by place, in sky order
  // In coverage, but whose angles cannot be shown (due south of a site
  // whose latitude's sine underflows): named, not drawn.
  std::vector<SkySatellite> unshown;
};

// The chart for a site on a day. A site longitude beyond 180 is the same
// place less 360. A site that sees no part of the arc gives a chart with a
// problem and nothing else in it. `motor_limit` is a motor's travel either
// way, degrees, for a dish on a motorised polar mount.
SkyChart BuildChart(const Site& site, std::chrono::year_month_day day,
                    const std::vector<Satellite>& catalogue, const HorizonMask& mask,
                    std::optional<double> motor_limit = std::nullopt);

// The same from a site as read: a site that cannot be read gives a chart
// with ChartProblem::kSite and nothing else in it.
SkyChart BuildChart(const SiteReading& site, std::chrono::year_month_day day,
                    const std::vector<Satellite>& catalogue, const HorizonMask& mask,
                    std::optional<double> motor_limit = std::nullopt);

inline constexpr int kSunPathStepMinutes = 10;

// What the sun does to one satellite of a chart: the year's outages for a
// threshold (OutageThresholdDeg) and the chart day's shadow moments, from
// dishaim/sun.h. About 10 ms: ask when a satellite is picked, not per paint.
struct SunAtSatellite {
  std::vector<SunOutage> outages;
  std::vector<ShadowMoment> shadow;
};
SunAtSatellite SunFor(const SkyChart& chart, const SkySatellite& satellite, double threshold_deg);

// The place a satellite is at, an index into chart.places; -1 for none.
int PlaceOf(const SkyChart& chart, int satellite);

// Marks the satellites the mask hides, after the mask changes.
void ApplyMask(SkyChart& chart, const HorizonMask& mask);

}  // namespace dishaim::sky
