// The sun's place, sun outages and shadow moments, against values astropy
// computed (tools/sun_fixture.py says how).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dishaim/sun.h"

namespace dishaim {
namespace {

// "2027-03-06T04:00:55.240" as POSIX seconds.
double ParseUtc(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double s = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &s), 6) << text;
  const std::chrono::sys_days day{std::chrono::year{y} / mo / d};
  return static_cast<double>(day.time_since_epoch().count()) * 86400 + h * 3600 + mi * 60 + s;
}

std::vector<std::vector<std::string>> Rows(const std::string& kind) {
  std::ifstream in(DISHAIM_SUN_FIXTURE);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(kind + ",", 0) != 0) continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string f; std::getline(split, f, ',');) fields.push_back(f);
    rows.push_back(fields);
  }
  return rows;
}

TEST(Sun, PlaceAgreesWithAstropy) {
  const auto rows = Rows("sun");
  ASSERT_FALSE(rows.empty()) << "no fixture at " << DISHAIM_SUN_FIXTURE;
  for (const auto& r : rows) {
    SCOPED_TRACE(r[1] + " " + r[4]);
    const SkyDirection sun = SunFromSite(ParseUtc(r[4]), std::stod(r[2]), std::stod(r[3]));
    const double elevation = std::stod(r[6]);
    // 0.0005 degrees is two seconds of the sun's daily motion.
    EXPECT_NEAR(sun.elevation, elevation, 5e-4);
    EXPECT_NEAR(std::remainder(sun.azimuth - std::stod(r[5]), 360.0), 0,
                5e-4 / std::cos(elevation * std::numbers::pi / 180));
  }
}

TEST(Sun, Thresholds) {
  EXPECT_DOUBLE_EQ(OutageThresholdDeg(0.6, 12.5), 1.6490314706666669);
  EXPECT_NEAR(OutageThresholdDeg(1.8, 3.95), 1.7258, 1e-4);
  // A bigger dish has a narrower beam; the sun's own radius remains.
  EXPECT_NEAR(OutageThresholdDeg(1e6, 12.5), kSunRadiusDeg, 1e-6);
}

TEST(SunOutage, DaysAndTimesAgreeWithAstropy) {
  std::map<std::string, std::vector<std::vector<std::string>>> cases;
  for (const auto& r : Rows("outage")) cases[r[1]].push_back(r);
  ASSERT_EQ(cases.size(), 4u);
  for (const auto& [site, expected] : cases) {
    SCOPED_TRACE(site);
    const auto& first = expected.front();
    const double lon = std::stod(first[2]), lat = std::stod(first[3]), sat = std::stod(first[4]);
    const double threshold = std::stod(first[5]);
    const std::string year = first[7].substr(0, 4);
    const double from = ParseUtc(year + "-01-01T00:00:00");
    const double to = ParseUtc(std::to_string(std::stoi(year) + 1) + "-01-01T00:00:00");
    const std::vector<SunOutage> found = SunOutages(lon, lat, sat, from, to, threshold);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      SCOPED_TRACE(expected[i][7]);
      // Within a fifth of a second: the times are shown to the second.
      EXPECT_NEAR(found[i].start, ParseUtc(expected[i][6]), 0.2);
      EXPECT_NEAR(found[i].peak, ParseUtc(expected[i][7]), 0.5);  // a flat minimum
      EXPECT_NEAR(found[i].end, ParseUtc(expected[i][8]), 0.2);
      EXPECT_NEAR(found[i].least_angle, std::stod(expected[i][9]), 2e-4);
      EXPECT_LT(found[i].start, found[i].peak);
      EXPECT_LT(found[i].peak, found[i].end);
    }
  }
}

TEST(SunOutage, NothingForAnUnusableQuestion) {
  const double from = ParseUtc("2027-01-01T00:00:00"), to = ParseUtc("2028-01-01T00:00:00");
  EXPECT_TRUE(SunOutages(121.5654, 25.033, 122, from, to, 0).empty());
  EXPECT_TRUE(SunOutages(121.5654, 25.033, 122, from, to, -1).empty());
  EXPECT_TRUE(SunOutages(121.5654, 25.033, 122, from, to, NAN).empty());
  EXPECT_TRUE(SunOutages(121.5654, 25.033, 122, to, from, 1.6).empty());
  // Spans no search should take: unbounded, or many years.
  EXPECT_TRUE(SunOutages(121.5654, 25.033, 122, -INFINITY, to, 1.6).empty());
  EXPECT_TRUE(SunOutages(121.5654, 25.033, 122, from, from + 1e12, 1.6).empty());
  EXPECT_TRUE(ShadowMoments(121.5654, 25.033, 105.5, from, NAN).empty());
  EXPECT_TRUE(ShadowMoments(121.5654, 25.033, 105.5, from, from + 1e12).empty());
  // Outside the equinox seasons, none.
  EXPECT_TRUE(SunOutages(121.5654, 25.033, 122, ParseUtc("2027-05-01T00:00:00"),
                         ParseUtc("2027-08-01T00:00:00"), 1.6).empty());
}

TEST(ShadowMoment, AgreesWithAstropy) {
  const auto rows = Rows("shadow");
  ASSERT_FALSE(rows.empty());
  for (const auto& r : rows) {
    SCOPED_TRACE(r[1] + " " + r[6]);
    const double lon = std::stod(r[2]), lat = std::stod(r[3]), sat = std::stod(r[4]);
    const double when = ParseUtc(r[6]);
    const double elevation = std::stod(r[7]);
    const std::vector<ShadowMoment> found = ShadowMoments(lon, lat, sat, when - 3600, when + 3600);
    if (elevation <= 0) {
      EXPECT_TRUE(found.empty()) << "the sun is down";
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    // Near the zenith the sun's azimuth turns fast: allow for it there.
    EXPECT_NEAR(found[0].utc, when, elevation > 80 ? 2.0 : 0.2);
    EXPECT_NEAR(found[0].sun_elevation, elevation, 1e-3);
  }
}

}  // namespace
}  // namespace dishaim
