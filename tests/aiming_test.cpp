// LNB skew, slant range, magnetic declination and compass bearing.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dishaim/aiming.h"

namespace dishaim {
using namespace std::chrono_literals;

namespace {

// The skew and range are checked against astropy in motor_test (the arc
// seen from a site, tests/data/arc_directions.csv); these are the cases
// whose answers are known outright.
struct KnownCase {
  const char* name;
  double site_lon, site_lat, sat_lon;  // East and North positive
  double skew, range_km;               // NaN: not checked
};

void PrintTo(const KnownCase& c, std::ostream* os) { *os << c.name; }

constexpr double kNo = NAN;

const KnownCase kKnown[] = {
    // Due south: no skew, and the nearest the arc comes.
    {"DueSouth", 121, 25, 121, 0, kNo},
    {"DueNorth", 121, -25, 121, 0, kNo},
    {"OnTheEquatorBelowIt", 121, 0, 121, 0, kGeostationaryRadiusKm - kWgs84SemiMajorKm},
    // On the equator a quarter turn, by the side of the satellite.
    {"EquatorSatelliteWest", 121, 0, 100, 90, kNo},
    {"EquatorSatelliteEast", 121, 0, 140, -90, kNo},
};

class Known : public ::testing::TestWithParam<KnownCase> {};

TEST_P(Known, SkewAndRange) {
  const KnownCase& c = GetParam();
  const double skew = LnbSkewDeg(c.site_lon, c.site_lat, c.sat_lon);
  EXPECT_EQ(skew, c.skew);
  if (c.skew == 0) {
    EXPECT_FALSE(std::signbit(skew)) << "no -0";
  }
  if (!std::isnan(c.range_km)) {
    EXPECT_NEAR(SlantRangeKm(c.site_lon, c.site_lat, c.sat_lon), c.range_km, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Aiming, Known, ::testing::ValuesIn(kKnown),
                         [](const auto& info) { return std::string(info.param.name); });

// Questions that must get the same answer or its mirror image: the
// geometry depends on the longitudes only through their difference,
// across the 0/360 seam, and turns the other way with the side of the
// satellite and with the hemisphere.
struct PairCase {
  const char* name;
  double site_lon, site_lat, sat_lon;
  double same_site_lon, same_site_lat, same_sat_lon;
  double sign;  // of the skew, from one to the other
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

const PairCase kPairs[] = {
    {"SatelliteEastMirrorsWest", 121.5, 25.05, 155, 121.5, 25.05, 88, -1},
    {"SouthMirrorsNorth", 121.5, -25.05, 88, 121.5, 25.05, 88, -1},
    {"SouthEastIsNorthWest", 121.5, -25.05, 155, 121.5, 25.05, 88, 1},
    {"SeamSiteEast", 179, 30, -179, 0, 30, 2, 1},
    {"SeamSiteWest", -179, 30, 179, 0, 30, -2, 1},
    {"SeamAs360", 359, 30, 1, 0, 30, 2, 1},
    {"WestAsEast", -77.0369, 38.9072, -113, 282.9631, 38.9072, 247, 1},
};

class Pairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(Pairs, SameGeometrySameAnswer) {
  const PairCase& c = GetParam();
  EXPECT_NEAR(LnbSkewDeg(c.site_lon, c.site_lat, c.sat_lon),
              c.sign * LnbSkewDeg(c.same_site_lon, c.same_site_lat, c.same_sat_lon), 1e-9);
  EXPECT_NEAR(SlantRangeKm(c.site_lon, c.site_lat, c.sat_lon),
              SlantRangeKm(c.same_site_lon, c.same_site_lat, c.same_sat_lon), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Aiming, Pairs, ::testing::ValuesIn(kPairs),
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
