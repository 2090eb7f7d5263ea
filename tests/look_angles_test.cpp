// Known sites and satellites, through the arithmetic and the display.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "dishaim/calculation.h"
#include "dishaim/compute.h"

namespace dishaim {
namespace {

struct SiteCase {
  const char* name;
  LookAngleInput in;
  bool in_coverage;
  const char* azimuth;    // as shown; nullptr: not checked in this row
  const char* elevation;
};

void PrintTo(const SiteCase& e, std::ostream* os) { *os << e.name; }

// sat_lon, sat_west, site_lon, site_west, site_lat, site_north
constexpr bool E = false, W = true, N = true, S = false;

// Each display here is also what the independent implementation in
// tests/differential gives.
const SiteCase kSiteCases[] = {
    {"Taipei_100_5E", {100.5, E, 121.5, E, 25, N}, true, "222.2489", "52.5193"},
    {"Taipei_138E", {138, E, 121.5, E, 25, N}, true, "144.9733", "55.4254"},
    {"Taipei_180E", {180, E, 121.5, E, 25, N}, true, "104.5195", "20.1132"},
    {"SouthChoiceMirrorsAzimuth", {100.5, E, 121.5, E, 25, S}, true, "317.7511", "52.5193"},
    {"DueSouthFromNorth", {121, E, 121, E, 25, N}, true, "180", "60.7717"},
    {"DueNorthFromSouth", {121, E, 121, E, 25, S}, true, "0", "60.7717"},
    {"ZeroLatitudeSubstituted", {105.5, E, 121, E, 0, N}, true, "269.9997", "71.7963"},
    {"ZeroLatitudeOverhead", {121, E, 121, E, 0, N}, true, "180", "90"},
    {"ElevationNotClampedAt90", {121, E, 121, E, 0.00001, N}, true, "180", "90.0001"},
    {"SatelliteWestSiteSouth", {30, W, 0, E, 33.9, S}, true, "314.0105", "39.2405"},
    {"AcrossMeridianSiteWest", {10, E, 10, W, 40, N}, true, "150.4798", "39.3349"},
    {"AcrossMeridianSiteEast", {355, E, 5, E, 45, N}, true, "194.002", "37.2309"},
    {"SiteTypedAs355East", {5, E, 355, E, 45, N}, false, nullptr, nullptr},
    {"OtherSideOfEarth", {60, W, 121.5, E, 25, N}, false, nullptr, nullptr},
    {"LatitudeBeyond81_3", {121, E, 121, E, 85, N}, false, nullptr, nullptr},
    {"NegativeLatitudeNotCaught", {121, E, 121, E, -81.31, N}, true, "180", "0.0052"},
    {"Latitude81_31Beyond", {121, E, 121, E, 81.31, N}, false, nullptr, nullptr},
    {"NegativeLatitudeAsMagnitude", {121, E, 121, E, -25, N}, true, "180", "60.7717"},
    {"LatitudeExactlyAtLimit", {0, E, 0, E, 81.3, N}, true, "180", "0.0152"},
    {"DifferenceExactlyAtLimit", {0, E, 81.3, E, 0, N}, true, "270.0001", "0.0152"},
    // Each binary32 rounding shows in the fourth decimal at 100E 1N.
    {"SquareRootRoundedToSingle", {64, E, 100, E, 1, N}, true, nullptr, "48.2131"},
    {"BaseAngleRoundedToSingle", {69, E, 100, E, 1, N}, true, "268.3364", nullptr},
    {"AzimuthRoundedToSingle", {67.5, E, 100, E, 1, N}, true, "268.4308", nullptr},
    // |A| == 83 takes the direct difference, 277, which is beyond coverage.
    {"WrapThresholdIsStrict", {277, E, 0, E, 10, N}, false, nullptr, nullptr},
};

class LookAngleCases : public ::testing::TestWithParam<SiteCase> {};

TEST_P(LookAngleCases, ShowTheCalculatorsAnswers) {
  const SiteCase& e = GetParam();
  const LookAngleResult r = ComputeLookAngles(e.in);
  ASSERT_EQ(r.in_coverage, e.in_coverage);
  const Display d = Calculate(TypedFields{{false, e.in.sat_lon}, e.in.sat_west,
                                           {false, e.in.site_lon}, e.in.site_west,
                                           {false, e.in.site_lat}, e.in.site_north});
  if (!e.in_coverage) {
    EXPECT_EQ(d.verdict, Verdict::kBeyondCoverage);
    return;
  }
  EXPECT_EQ(d.verdict, Verdict::kComputed);
  if (e.azimuth) {
    EXPECT_EQ(d.azimuth, e.azimuth);
  }
  if (e.elevation) {
    EXPECT_EQ(d.elevation, e.elevation);
  }
}

INSTANTIATE_TEST_SUITE_P(KnownSites, LookAngleCases, ::testing::ValuesIn(kSiteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LookAngles, DueSouthIsExactly180OrZero) {
  EXPECT_EQ(ComputeLookAngles({121, E, 121, E, 25, N}).azimuth, 180.0f);
  EXPECT_EQ(ComputeLookAngles({121, E, 121, E, 25, S}).azimuth, 0.0f);
}

TEST(LookAngles, NegativeZeroLatitudeIsSubstitutedToo) {
  const LookAngleResult plus = ComputeLookAngles({105.5, E, 121, E, 0.0, N});
  const LookAngleResult minus = ComputeLookAngles({105.5, E, 121, E, -0.0, N});
  EXPECT_EQ(plus.azimuth, minus.azimuth);
  EXPECT_EQ(plus.elevation, minus.elevation);
}

TEST(LookAngles, ElevationPassesNinetyOnlyByAHair) {
  const LookAngleResult r = ComputeLookAngles({121, E, 121, E, 0.00001, N});
  EXPECT_GT(r.elevation, 90.0);
  EXPECT_LT(r.elevation, 90.0001);
}

TEST(LookAngles, UnderflowingLatitudeSineGivesNaNAzimuthNotACrash) {
  // The smallest subnormal latitude: its radian value underflows to zero.
  const LookAngleResult r = ComputeLookAngles({121, E, 121, E, 4.9406564584124654e-324, N});
  ASSERT_TRUE(r.in_coverage);
  EXPECT_TRUE(std::isnan(r.azimuth));
}

}  // namespace
}  // namespace dishaim
