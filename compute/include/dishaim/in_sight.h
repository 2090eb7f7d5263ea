// dishaim: a satellite seen from a site: every figure a front end shows
// for it, computed in one place, and all of a catalogue in sky order; the
// walk along the visible arc.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "dishaim/aiming.h"
#include "dishaim/calculation.h"
#include "dishaim/catalogue.h"
#include "dishaim/fixed4.h"
#include "dishaim/motor.h"
#include "dishaim/site.h"

namespace dishaim {

// A satellite's longitude as the calculation takes it: a magnitude and a
// side, as typed into the window.
struct SatelliteLongitude {
  TypedNumber magnitude;
  bool west = false;

  // Signed degrees, East positive.
  double East() const { return west ? -magnitude.value : magnitude.value; }
  // A longitude of the catalogue or the arc grid, ten-thousandths, signed,
  // East positive: the double a person typing it would give.
  static SatelliteLongitude FromFixed4(Fixed4 lon_east);
};

// A site with what every satellite seen from it shares: the declination.
struct Observer {
  Site site;
  double lon_east = 0;  // the site's, signed degrees
  double lat = 0;
  Declination declination;
};

// `decimal_year` is the day the declination is for (see DecimalYear).
Observer Observe(const Site& site, double decimal_year);

// One satellite from one site.
struct Sighting {
  // The calculator's verdict, and for kComputed its two texts and angles.
  Display shown;
  // Satellite less site longitude, (-180, 180]: across the sky from the
  // west horizon (most negative) to the east. The sky order's key.
  double sky_offset = 0;
  // The rest are meaningful for kComputed only.
  double skew = 0;      // LNB skew, degrees, + clockwise from behind (LnbSkewDeg)
  double bearing = 0;   // compass bearing of the shown azimuth, [0, 360)
  double range_km = 0;  // SlantRangeKm
  double motor_angle = 0;  // hour angle from the site, + West (MotorAngleDeg)
  std::optional<DiseqcCommand> diseqc;  // the goto command for motor_angle
  double mount_miss = 0;  // PolarMountMissDeg
};

Sighting See(const Observer& observer, const SatelliteLongitude& satellite);

// A catalogue from a site: the satellites in sight, in sky order (equal
// longitudes in catalogue order), and those in coverage whose angles cannot
// be shown (Refusal::kAnglesNotFinite: due south of a site whose latitude's
// sine underflows), in catalogue order, never dropped without a word.
struct SkyEntry {
  const Satellite* satellite = nullptr;
  Sighting sighting;
};
struct SkyView {
  std::vector<SkyEntry> in_sight;
  std::vector<SkyEntry> unshown;
};
SkyView SeeCatalogue(const Observer& observer, const std::vector<Satellite>& satellites);

// Longitudes of the arc on a grid of `step` (0.0001 to 360 degrees), from
// the west horizon to the east: every grid longitude at most half a turn
// either side of the site. The grid is anchored at the whole degree nearest
// the site, so its first point near the site is in sight whatever the step,
// and whole steps give whole degrees. For a site longitude that is not
// finite, the grid is anchored at 0.
class ArcGrid {
 public:
  ArcGrid(double site_lon_east, Fixed4 step);
  // Indices first() to last() inclusive, West to East.
  std::int64_t first() const { return first_; }
  std::int64_t last() const { return last_; }
  // The longitude at an index, in (-180, 180], East positive.
  Fixed4 At(std::int64_t index) const;

 private:
  std::int64_t anchor_ = 0;  // ten-thousandths East, [0, 360)
  std::int64_t step_ = 0;
  std::int64_t first_ = 0;
  std::int64_t last_ = -1;
};

}  // namespace dishaim
