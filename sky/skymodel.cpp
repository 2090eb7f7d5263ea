#include "skymodel.h"

#include <algorithm>
#include <cmath>

#include "dishaim/aiming.h"
#include "dishaim/calculation.h"

namespace dishaim::sky {

namespace {

constexpr std::int64_t kScale = 10000;
// Longitude spacing of the drawn arc, ten-thousandths of a degree.
constexpr std::int64_t kArcStep = 2500;

QString Text(const std::string& s) { return QString::fromStdString(s); }

// The calculator's Calculate for a satellite longitude given signed, and
// the site's typed fields.
Display Look(std::int64_t sat_count, const TypedFields& site) {
  TypedFields fields = site;
  const std::int64_t magnitude = sat_count < 0 ? -sat_count : sat_count;
  fields.sat_lon = TypedNumber{false, static_cast<double>(magnitude) / kScale};
  fields.sat_west = sat_count < 0;
  return Calculate(fields);
}

}  // namespace

SkyChart BuildChart(const SiteInput& site, const std::vector<Satellite>& catalogue,
                    const HorizonMask& mask, std::optional<double> motor_limit) {
  SkyChart chart;
  const TypedFields fields{TypedNumber{false, 0}, false,
                           TypedNumber::Read(site.lon_text.toStdString()), site.lon_west,
                           TypedNumber::Read(site.lat_text.toStdString()), site.lat_north};
  const Display probe = Look(0, fields);
  if (probe.verdict == Verdict::kRefused && probe.refusal != Refusal::kAnglesNotFinite) {
    const bool lon = probe.refused_field == Field::kSiteLon;
    chart.refused = true;
    chart.problem = probe.refusal == Refusal::kEmpty
                        ? (lon ? QStringLiteral("請輸入天線所在的經度。")
                               : QStringLiteral("請輸入天線所在的緯度。"))
                        : (lon ? QStringLiteral("經度的數字太大，無法計算。")
                               : QStringLiteral("緯度的數字太大，無法計算。"));
    return chart;
  }
  chart.site_lon_east = site.lon_west ? -fields.site_lon.value : fields.site_lon.value;
  chart.site_lat = site.lat_north ? fields.site_lat.value : -fields.site_lat.value;
  chart.north = site.lat_north;
  chart.centre_azimuth = site.lat_north ? 180 : 0;

  // The arc, West to East across the sky: longitudes half a turn either
  // side of the site.
  double site_east = std::fmod(chart.site_lon_east, 360.0);
  if (site_east < 0) site_east += 360;
  const auto site_count = static_cast<std::int64_t>(std::llround(site_east * kScale));
  for (std::int64_t offset = -180 * kScale; offset <= 180 * kScale; offset += kArcStep) {
    std::int64_t count = (site_count + offset) % (360 * kScale);
    if (count < 0) count += 360 * kScale;
    if (count > 180 * kScale) count -= 360 * kScale;
    const Display d = Look(count, fields);
    if (d.verdict == Verdict::kComputed) {
      chart.arc.emplace_back(d.azimuth_degrees, d.elevation_degrees);
      chart.arc_motor_angle.push_back(MotorAngleDeg(
          chart.site_lon_east, chart.site_lat, static_cast<double>(count) / kScale));
    }
  }
  if (chart.arc.empty()) {
    chart.problem = std::fabs(fields.site_lat.value) > kCoverageLimitDeg
                        ? QStringLiteral("緯度超過 81.3 度：整條同步軌道都在地平線下。")
                        : QStringLiteral("在這個位置看不到同步軌道。");
    return chart;
  }

  chart.mount = PolarMount(chart.site_lat);
  chart.motor_limit = motor_limit;
  if (chart.motor_limit) {
    chart.reach = ReachableArc(chart.site_lat, *chart.motor_limit);
    if (chart.reach) {
      chart.reach_end_miss = PolarMountMissDeg(0, chart.site_lat, chart.reach->east_offset);
    }
  }

  const QDate day = site.date.isValid() ? site.date : QDate::currentDate();
  const Declination declination = MagneticDeclination(
      chart.site_lat, chart.site_lon_east, 0, DecimalYear(day.year(), day.month(), day.day()));
  chart.declination = declination.degrees;
  chart.extrapolated = declination.extrapolated;

  struct Placed {
    double offset;
    SkySatellite satellite;
  };
  std::vector<Placed> placed;
  for (const Satellite& s : catalogue) {
    const Display d = Look(s.lon_count, fields);
    if (d.verdict != Verdict::kComputed) continue;
    SkySatellite sat;
    sat.name = QString::fromStdString(s.name);
    sat.lon_count = s.lon_count;
    sat.longitude = Text(FormatLongitude(s.lon_count));
    sat.azimuth = d.azimuth_degrees;
    sat.elevation = d.elevation_degrees;
    sat.azimuth_text = Text(d.azimuth);
    sat.elevation_text = Text(d.elevation);
    sat.skew = LnbSkewDeg(chart.site_lon_east, chart.site_lat, s.lon_east);
    sat.bearing = CompassBearingDeg(d.azimuth_degrees, chart.declination);
    sat.range_km = SlantRangeKm(chart.site_lon_east, chart.site_lat, s.lon_east);
    sat.motor_angle = MotorAngleDeg(chart.site_lon_east, chart.site_lat, s.lon_east);
    sat.diseqc = GotoAngularPosition(sat.motor_angle, chart.site_lat < 0);
    sat.mount_miss = PolarMountMissDeg(chart.site_lon_east, chart.site_lat, s.lon_east);
    sat.bands = Text(DescribeBands(s));
    placed.push_back({LongitudeOffsetDeg(s.lon_east, chart.site_lon_east), std::move(sat)});
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.offset < b.offset; });
  for (Placed& p : placed) chart.satellites.push_back(std::move(p.satellite));
  ApplyMask(chart, mask);
  return chart;
}

void ApplyMask(SkyChart& chart, const HorizonMask& mask) {
  for (SkySatellite& s : chart.satellites) {
    s.hidden = s.elevation < mask.HeightAt(s.azimuth);
  }
}

}  // namespace dishaim::sky
