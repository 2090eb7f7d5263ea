// LNB skew, slant range, magnetic declination and compass bearing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dishaim/aiming.h"

namespace dishaim {
using namespace std::chrono_literals;

namespace {

struct SiteCase {
  const char* name;
  double site_lon, site_lat, sat_lon;  // East and North positive
  double skew, range_km;               // NaN: not checked
  double tolerance;
};

void PrintTo(const SiteCase& c, std::ostream* os) { *os << c.name; }

constexpr double kNo = NAN;

const SiteCase kSites[] = {
    // Skew and range rounded to 0.1 degree and 1 km from the spherical
    // formulas, atan(sin dLon / tan lat) and the law of cosines, by hand:
    // within 0.05 degrees and 12 km.
    {"WashingtonTo113W", -77.0369, 38.9072, -113, 36.0, 38469, 0.05},
    {"SydneyTo138E", 151.2093, -33.8688, 138, -18.8, 37202, 0.05},
    {"TaipeiTo88E", 121.5, 25.05, 88, 49.7, kNo, 0.05},
    // The same geometry mirrored: the sign follows hemisphere and side.
    {"TaipeiTo155E", 121.5, 25.05, 155, -49.7, kNo, 0.05},
    {"SouthOfTaipeiTo88E", 121.5, -25.05, 88, -49.7, kNo, 0.05},
    // Due south: no skew, and the nearest the arc comes.
    {"DueSouth", 121, 25, 121, 0, kNo, 1e-12},
    {"OnTheEquatorBelowIt", 121, 0, 121, 0, 35786.033, 1e-3},
    // On the equator a quarter turn, by the side of the satellite.
    {"EquatorSatelliteWest", 121, 0, 100, 90, kNo, 0},
    {"EquatorSatelliteEast", 121, 0, 140, -90, kNo, 0},
    // Across the 0/360 seam: 179E and 179W are 2 degrees apart.
    {"SeamSiteEast", 179, 30, -179, std::atan(std::sin(-2 * std::numbers::pi / 180) / std::tan(std::numbers::pi / 6)) * 180 / std::numbers::pi, kNo, 1e-9},
    {"SeamSiteWest", -179, 30, 179, std::atan(std::sin(2 * std::numbers::pi / 180) / std::tan(std::numbers::pi / 6)) * 180 / std::numbers::pi, kNo, 1e-9},
    {"SeamAs360", 359, 30, 1, std::atan(std::sin(-2 * std::numbers::pi / 180) / std::tan(std::numbers::pi / 6)) * 180 / std::numbers::pi, kNo, 1e-9},
};

class Sites : public ::testing::TestWithParam<SiteCase> {};

TEST_P(Sites, SkewAndRange) {
  const SiteCase& c = GetParam();
  const double skew = LnbSkewDeg(c.site_lon, c.site_lat, c.sat_lon);
  EXPECT_NEAR(skew, c.skew, c.tolerance);
  if (!std::isnan(c.range_km)) {
    EXPECT_NEAR(SlantRangeKm(c.site_lon, c.site_lat, c.sat_lon), c.range_km,
                c.tolerance < 0.01 ? c.tolerance : 12.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Aiming, Sites, ::testing::ValuesIn(kSites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Skew, NeverNaNAndWithinAQuarterTurn) {
  for (double lat = -90; lat <= 90; lat += 0.5) {
    for (double dlon = -360; dlon <= 360; dlon += 7.5) {
      const double skew = LnbSkewDeg(0, lat, dlon);
      ASSERT_FALSE(std::isnan(skew)) << lat << " " << dlon;
      ASSERT_LE(std::fabs(skew), 90) << lat << " " << dlon;
    }
  }
}

// NOAA's test values for WMM2025, at the heights they give, to 0.01 degree.
TEST(Declination, MatchesTheWmm2025TestValues) {
  std::ifstream file(DISHAIM_WMM_TEST_VALUES);
  ASSERT_TRUE(file) << DISHAIM_WMM_TEST_VALUES;
  std::string line;
  int checked = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    std::vector<double> v;
    std::string cell;
    while (std::getline(row, cell, ',')) v.push_back(std::stod(cell));
    ASSERT_EQ(v.size(), 12u) << line;
    const Declination d = MagneticDeclination(v[2], v[3], v[1], v[0]);
    EXPECT_NEAR(d.degrees, v[10], 0.01) << line;
    EXPECT_FALSE(d.extrapolated) << line;
    ++checked;
  }
  EXPECT_EQ(checked, 100);
}

TEST(Declination, TaipeiIsAFewDegreesWest) {
  const Declination d = MagneticDeclination(25.05, 121.5, 0, DecimalYear(2026y / 12 / 13));
  EXPECT_LT(d.degrees, -4);
  EXPECT_GT(d.degrees, -6);
}

TEST(Declination, OutsideTheModelsSpanIsAnsweredAndFlagged) {
  struct Edge {
    double year;
    bool extrapolated;
  };
  for (const Edge e : {Edge{2024.999, true}, Edge{2025.0, false}, Edge{2029.999, false},
                       Edge{2030.0, true}, Edge{2040.0, true}}) {
    const Declination d = MagneticDeclination(25, 121.5, 0, e.year);
    EXPECT_EQ(d.extrapolated, e.extrapolated) << e.year;
    EXPECT_TRUE(std::isfinite(d.degrees)) << e.year;
  }
}

TEST(Declination, AtThePolesStillANumber) {
  for (double lat : {90.0, -90.0, 89.9999999}) {
    EXPECT_TRUE(std::isfinite(MagneticDeclination(lat, 0, 0, 2026).degrees)) << lat;
  }
}

TEST(Dates, DecimalYears) {
  EXPECT_EQ(DecimalYear(2025y / 1 / 1), 2025.0);
  EXPECT_EQ(DecimalYear(2024y / 7 / 2), 2024.5);
  EXPECT_DOUBLE_EQ(DecimalYear(2025y / 12 / 31), 2025 + 364.0 / 365);
  EXPECT_DOUBLE_EQ(DecimalYear(2024y / 12 / 31), 2024 + 365.0 / 366);
  EXPECT_DOUBLE_EQ(DecimalYear(2024y / 2 / 29), 2024 + 59.0 / 366);
  // Days that are not: no figure, never a date nearby.
  EXPECT_TRUE(std::isnan(DecimalYear(2025y / 2 / 29)));
  EXPECT_TRUE(std::isnan(DecimalYear(1900y / 2 / 29)));
  EXPECT_FALSE(std::isnan(DecimalYear(2000y / 2 / 29)));
  EXPECT_TRUE(std::isnan(DecimalYear(2025y / 13 / 1)));
  EXPECT_TRUE(std::isnan(DecimalYear(2025y / 4 / 31)));
  EXPECT_TRUE(std::isnan(DecimalYear(2025y / 0 / 10)));
}

TEST(CompassBearing, TrueAzimuthLessDeclinationInOneTurn) {
  EXPECT_DOUBLE_EQ(CompassBearingDeg(222.25, -5.0), 227.25);
  EXPECT_DOUBLE_EQ(CompassBearingDeg(2.0, 5.0), 357.0);
  EXPECT_DOUBLE_EQ(CompassBearingDeg(358.0, -5.0), 3.0);
  EXPECT_EQ(CompassBearingDeg(0.0, 1e-20), 0.0);  // never 360
}

}  // namespace
}  // namespace dishaim
