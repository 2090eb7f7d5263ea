// One press of Calculate: typed texts in, shown texts out.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dishaim/calculation.h"

namespace dishaim {
namespace {

struct PressCase {
  const char* name;
  std::string sat, site_lon, site_lat;
  bool sat_west, site_west, site_north;
  Verdict verdict;
  std::string azimuth, elevation;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

constexpr bool E = false, W = true, N = true, S = false;
const std::string kNoAz(text::kAzimuthBeyondCoverage);
const std::string kNoEl(text::kElevationBeyondCoverage);

const PressCase kPresses[] = {
    {"TaipeiToAsiaSat", "100.5", "121.5", "25", E, E, N, Verdict::kComputed, "222.2489", "52.5193"},
    {"TypedLoosely", " 100.5° ", "１２１．５", "25N", E, E, N, Verdict::kComputed, "222.2489", "52.5193"},
    {"SatelliteEmpty", "", "121.5", "25", E, E, N, Verdict::kRefused, "", ""},
    {"SiteLongitudeEmpty", "100.5", "", "25", E, E, N, Verdict::kRefused, "", ""},
    {"LatitudeEmpty", "100.5", "121.5", "", E, E, N, Verdict::kRefused, "", ""},
    // Blanks are not empty: they read 0.
    {"BlanksReadZero", " ", "0", "0", E, E, N, Verdict::kComputed, "180", "90"},
    {"LettersReadZero", "abc", "abc", "abc", E, E, N, Verdict::kComputed, "180", "90"},
    {"Beyond", "100.5", "121.5", "85", E, E, N, Verdict::kBeyondCoverage, kNoAz, kNoEl},
    {"WestSatellite", "30", "0", "33.9", W, E, S, Verdict::kComputed, "314.0105", "39.2405"},
    {"WestSite", "10", "10", "40", E, W, N, Verdict::kComputed, "150.4798", "39.3349"},
    // Numbers and angles that are not finite are refused, never shown.
    {"OverflowingSatellite", "1e999", "121.5", "25", E, E, N, Verdict::kRefused, "", ""},
    {"OverflowingLatitude", "100.5", "121.5", "1e999", E, E, N, Verdict::kRefused, "", ""},
    {"OverflowingNegativeLatitude", "100.5", "121.5", "-1e999", E, E, N, Verdict::kRefused, "", ""},
    {"HexOverflow", "&H" + std::string(300, 'F'), "121.5", "25", E, E, N, Verdict::kRefused, "", ""},
    {"SubnormalLatitudeDueSouth", "121", "121", "4.9406564584124654e-324", E, E, N, Verdict::kRefused, "", ""},
    // Off due south the same latitude gives a finite azimuth.
    {"SubnormalLatitudeOffSouth", "120", "121", "4.9406564584124654e-324", E, E, N, Verdict::kComputed, "270.0001", "88.8222"},
    // Huge but finite inputs are simply beyond coverage.
    {"HugeFiniteLongitudes", "1e308", "-1.7e308", "25", E, E, N, Verdict::kBeyondCoverage, kNoAz, kNoEl},
};

class Press : public ::testing::TestWithParam<PressCase> {};

TEST_P(Press, ShowsWhatTheWindowShows) {
  const PressCase& c = GetParam();
  const Display d = Calculate(TypedFields{TypedNumber::Read(c.sat), c.sat_west,
                                           TypedNumber::Read(c.site_lon), c.site_west,
                                           TypedNumber::Read(c.site_lat), c.site_north});
  EXPECT_EQ(d.verdict, c.verdict);
  EXPECT_EQ(d.azimuth, c.azimuth);
  EXPECT_EQ(d.elevation, c.elevation);
}

INSTANTIATE_TEST_SUITE_P(Calculate, Press, ::testing::ValuesIn(kPresses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatusMessages, OneForEachVerdict) {
  EXPECT_EQ(StatusMessage(Verdict::kRefused), "資料不完整或錯誤!");
  EXPECT_EQ(StatusMessage(Verdict::kBeyondCoverage), "超出衛星含蓋範圍!");
  EXPECT_EQ(StatusMessage(Verdict::kComputed), "計算完成！！");
  EXPECT_EQ(text::kElevationBeyondCoverage, "\u2500\u2500\u2500\u2500");
}

}  // namespace
}  // namespace dishaim
