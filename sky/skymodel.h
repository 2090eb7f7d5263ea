// What the sky chart shows for a site: the visible part of the
// geostationary arc and every catalogue satellite on it, with the figures
// the calculator and dishaim-cli give.
#pragma once

#include <QDate>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <vector>

#include "dishaim/catalogue.h"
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
  std::vector<SkySatellite> satellites;  // in sight, in the same order
};

// The chart for a site. A site that is refused (an empty box, a number too
// large) or sees no part of the arc (beyond latitude 81.3) gives a chart
// with a problem and nothing else in it.
SkyChart BuildChart(const SiteInput& site, const std::vector<Satellite>& catalogue,
                    const HorizonMask& mask);

// Marks the satellites the mask hides, after the mask changes.
void ApplyMask(SkyChart& chart, const HorizonMask& mask);

}  // namespace dishaim::sky
