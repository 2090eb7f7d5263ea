#include "skymodel.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "dishaim/aiming.h"
#include "dishaim/in_sight.h"
#include "widevectors.h"

namespace dishaim::sky {

namespace {

// Longitude spacing of the drawn arc, ten-thousandths of a degree.
constexpr Fixed4 kArcStep{2500};

QString Text(const std::string& s) { return QString::fromStdString(s); }

SkySatellite Shown(const Satellite& s, const Sighting& seen) {
  SkySatellite sat;
  sat.name = Text(s.name);
  sat.former = Text(FormerNamesText(s));
  sat.lon = s.lon;
  sat.longitude = Text(FormatLongitude(s.lon));
  sat.azimuth = seen.shown.azimuth_degrees;
  sat.elevation = seen.shown.elevation_degrees;
  sat.azimuth_text = Text(seen.shown.azimuth);
  sat.elevation_text = Text(seen.shown.elevation);
  sat.skew = seen.skew;
  sat.bearing = seen.bearing;
  sat.range_km = seen.range_km;
  sat.motor_angle = seen.motor_angle;
  sat.diseqc = seen.diseqc;
  sat.mount_miss = seen.mount_miss;
  sat.bands = Text(DescribeBands(s));
  for (const Band band : {Band::kC, Band::kKu, Band::kKa}) {
    const unsigned p = s.bands.PolarisationsIn(band);
    sat.linear = sat.linear || (p & (kHorizontal | kVertical)) != 0;
    sat.circular = sat.circular || (p & (kLeftCircular | kRightCircular)) != 0;
  }
  return sat;
}

// The visible arc, West to East across the sky, with the motor angle at
// each point.
void WalkArc(const Observer& observer, SkyChart& chart) {
  const ArcGrid grid(observer.lon_east, kArcStep);
  for (std::int64_t j = grid.first(); j <= grid.last(); ++j) {
    const Sighting seen = See(observer, SatelliteLongitude::FromFixed4(grid.At(j)));
    if (seen.shown.verdict != Verdict::kComputed) continue;
    chart.arc.emplace_back(seen.shown.azimuth_degrees, seen.shown.elevation_degrees);
    chart.arc_motor_angle.push_back(seen.motor_angle);
  }
}

// The polar mount's figures for a motorised dish.
void MountMotor(SkyChart& chart, std::optional<double> motor_limit) {
  chart.mount = PolarMount(chart.site_lat);
  chart.motor_limit = motor_limit;
  if (!chart.motor_limit) return;
  chart.reach = ReachableArc(chart.site_lat, *chart.motor_limit);
  if (chart.reach) chart.reach_end_miss = PolarMountMissDeg(0, chart.site_lat, chart.reach->east_offset);
}

// Local midnight of a day, as UTC seconds.
double LocalMidnight(const QDate& day) {
  return static_cast<double>(QDateTime(day, QTime(0, 0)).toSecsSinceEpoch());
}

// The day and year the chart is for, and the sun's path across the day.
void FollowSun(std::chrono::year_month_day day, SkyChart& chart) {
  const QDate date(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                   static_cast<int>(static_cast<unsigned>(day.day())));
  chart.day_from = LocalMidnight(date);
  chart.day_to = LocalMidnight(date.addDays(1));
  chart.year_from = LocalMidnight(QDate(date.year(), 1, 1));
  chart.year_to = LocalMidnight(QDate(date.year() + 1, 1, 1));
  // Every step, and every whole local hour (which a zone half an hour off
  // UTC, or a change of clocks, puts between steps).
  std::vector<std::pair<double, int>> times;
  for (double t = chart.day_from; t < chart.day_to; t += kSunPathStepMinutes * 60.0) {
    times.emplace_back(t, -1);
  }
  for (int hour = 0; hour < 24; ++hour) {
    const QDateTime whole(date, QTime(hour, 0));
    if (whole.time().hour() == hour) times.emplace_back(static_cast<double>(whole.toSecsSinceEpoch()), hour);
  }
  // A whole hour that falls on a step is one point, marked: the marked one
  // sorts first and stays.
  std::sort(times.begin(), times.end(), [](const auto& a, const auto& b) {
    return a.first < b.first || (a.first == b.first && a.second > b.second);
  });
  times.erase(std::unique(times.begin(), times.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              times.end());
  bool night = false;
  for (const auto& [t, hour] : times) {
    const SkyDirection sun = SunFromSite(t, chart.site_lon_east, chart.site_lat);
    if (sun.elevation < 0) {
      night = true;
      continue;
    }
    chart.sun_path.push_back({sun.azimuth, sun.elevation, hour, night && !chart.sun_path.empty()});
    night = false;
  }
}

// Sky order keeps a place's satellites together; a place starts at its
// westmost satellite and takes those up to 0.1 degree east of it.
void GroupPlaces(SkyChart& chart) {
  constexpr std::int64_t kSamePlace = 1000;  // ten-thousandths of a degree
  std::int64_t start = 0;
  for (int i = 0; i < static_cast<int>(chart.satellites.size()); ++i) {
    const std::int64_t lon = chart.satellites[i].lon.count;
    // Measured round the circle: 180E and 180W are one place.
    const std::int64_t apart = std::llabs(((lon - start) % 3600000 + 5400000) % 3600000 - 1800000);
    if (chart.places.empty() || apart > kSamePlace) {
      chart.places.push_back({i, 1});
      start = lon;
    } else {
      ++chart.places.back().count;
    }
  }
}

}  // namespace

int PlaceOf(const SkyChart& chart, int satellite) {
  const auto it = std::upper_bound(chart.places.begin(), chart.places.end(), satellite,
                                   [](int s, const SkyPlace& p) { return s < p.first; });
  if (it == chart.places.begin()) return -1;
  const int place = static_cast<int>(it - chart.places.begin()) - 1;
  return chart.places[place].Holds(satellite) ? place : -1;
}

SunAtSatellite SunFor(const SkyChart& chart, const SkySatellite& satellite, double threshold_deg) {
  ClearWideVectors();
  const double sat_east = static_cast<double>(satellite.lon.count) / Fixed4::kScale;
  SunAtSatellite sun;
  sun.outages = SunOutages(chart.site_lon_east, chart.site_lat, sat_east, chart.year_from,
                           chart.year_to, threshold_deg);
  sun.shadow =
      ShadowMoments(chart.site_lon_east, chart.site_lat, sat_east, chart.day_from, chart.day_to);
  return sun;
}

SiteReading ReadSiteInput(const SiteInput& input) {
  return ReadSite(
      ReadCoordinate(TypedNumber::Read(input.lon_text.toStdString()),
                     input.lon_west ? Side::kWestSouth : Side::kEastNorth),
      ReadCoordinate(TypedNumber::Read(input.lat_text.toStdString()),
                     input.lat_north ? Side::kEastNorth : Side::kWestSouth));
}

std::chrono::year_month_day DayOf(const QDate& date) {
  const QDate day = date.isValid() ? date : QDate::currentDate();
  return std::chrono::year_month_day{std::chrono::year{day.year()},
                                     std::chrono::month{static_cast<unsigned>(day.month())},
                                     std::chrono::day{static_cast<unsigned>(day.day())}};
}

SkyChart BuildChart(const SiteReading& site, std::chrono::year_month_day day,
                    const std::vector<Satellite>& catalogue, const HorizonMask& mask,
                    std::optional<double> motor_limit) {
  if (site.problem == SiteProblem::kNone) {
    return BuildChart(site.site, day, catalogue, mask, motor_limit);
  }
  SkyChart chart;
  chart.problem = ChartProblem::kSite;
  chart.site_problem = site.problem;
  chart.site_field = site.field;
  return chart;
}

SkyChart BuildChart(const Site& typed, std::chrono::year_month_day day,
                    const std::vector<Satellite>& catalogue, const HorizonMask& mask,
                    std::optional<double> motor_limit) {
  ClearWideVectors();
  const Observer observer = Observe(SameSiteWithin180(typed), DecimalYear(day));
  SkyChart chart;
  chart.site_lon_east = observer.lon_east;
  chart.site_lat = observer.lat;
  chart.north = !observer.site.lat.negative_side;
  chart.centre_azimuth = chart.north ? 180 : 0;
  WalkArc(observer, chart);
  if (chart.arc.empty()) {
    SkyChart nothing;
    nothing.problem = std::fabs(observer.lat) > kCoverageLimitDeg ? ChartProblem::kPolarSite
                                                                  : ChartProblem::kNoArc;
    return nothing;
  }
  MountMotor(chart, motor_limit);
  FollowSun(day, chart);
  chart.declination = observer.declination.degrees;
  chart.extrapolated = observer.declination.extrapolated;
  const SkyView view = SeeCatalogue(observer, catalogue);
  for (const SkyEntry& e : view.in_sight) chart.satellites.push_back(Shown(*e.satellite, e.sighting));
  for (const SkyEntry& e : view.unshown) chart.unshown.push_back(Shown(*e.satellite, e.sighting));
  GroupPlaces(chart);
  ApplyMask(chart, mask);
  return chart;
}

void ApplyMask(SkyChart& chart, const HorizonMask& mask) {
  for (SkySatellite& s : chart.satellites) {
    s.hidden = s.elevation < mask.HeightAt(s.azimuth);
  }
}

}  // namespace dishaim::sky
