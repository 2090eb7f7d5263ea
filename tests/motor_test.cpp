// The motor angle, the polar mount's set-up numbers, the reachable arc and
// the DiSEqC command bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dishaim/aiming.h"
#include "dishaim/motor.h"

namespace dishaim {
namespace {

// --- Against astropy ------------------------------------------------------------------

struct ArcPoint {
  std::string site;
  double site_lon, site_lat, sat_lon;
  double hour_angle, declination, elevation;
  double parallactic, range_km;
};

std::vector<ArcPoint> ReadArcPoints() {
  std::ifstream in(DISHAIM_ARC_DIRECTIONS);
  std::vector<ArcPoint> points;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("site,", 0) == 0) continue;
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream fields(line);
    ArcPoint p;
    fields >> p.site >> p.site_lon >> p.site_lat >> p.sat_lon >> p.hour_angle >> p.declination >>
        p.elevation >> p.parallactic >> p.range_km;
    if (fields) points.push_back(p);
  }
  return points;
}

TEST(ArcDirection, AgreesWithAstropy) {
  const std::vector<ArcPoint> points = ReadArcPoints();
  ASSERT_FALSE(points.empty()) << "no fixture at " << DISHAIM_ARC_DIRECTIONS;
  for (const ArcPoint& p : points) {
    SCOPED_TRACE(p.site + " to " + std::to_string(p.sat_lon));
    const EquatorialDirection d = ArcDirection(p.site_lon, p.site_lat, p.sat_lon);
    // The fixture holds nine decimals.
    EXPECT_NEAR(d.hour_angle, p.hour_angle, 2e-9);
    EXPECT_NEAR(d.declination, p.declination, 2e-9);
    EXPECT_NEAR(ArcElevation(p.site_lon, p.site_lat, p.sat_lon), p.elevation, 2e-9);
    EXPECT_EQ(MotorAngleDeg(p.site_lon, p.site_lat, p.sat_lon), d.hour_angle);
  }
}

// The skew is the satellite's parallactic angle; the range the straight
// line's length.
TEST(SkewAndRange, AgreeWithAstropy) {
  for (const ArcPoint& p : ReadArcPoints()) {
    SCOPED_TRACE(p.site + " to " + std::to_string(p.sat_lon));
    // A polarisation is a line: the angle counts modulo half a turn.
    const double skew = LnbSkewDeg(p.site_lon, p.site_lat, p.sat_lon);
    EXPECT_NEAR(std::remainder(skew - p.parallactic, 180.0), 0, 2e-9);
    EXPECT_LE(std::fabs(skew), 90);
    EXPECT_NEAR(SlantRangeKm(p.site_lon, p.site_lat, p.sat_lon), p.range_km, 2e-6);
  }
}

// The simple mount's miss is the meridian's declination less this one's.
TEST(PolarMount, MissAgreesWithAstropy) {
  const std::vector<ArcPoint> points = ReadArcPoints();
  for (const ArcPoint& meridian : points) {
    if (meridian.hour_angle != 0) continue;
    SCOPED_TRACE(meridian.site);
    EXPECT_NEAR(PolarMount(meridian.site_lat).declination_offset, std::fabs(meridian.declination),
                2e-9);
    for (const ArcPoint& p : points) {
      if (p.site != meridian.site) continue;
      EXPECT_NEAR(PolarMountMissDeg(p.site_lon, p.site_lat, p.sat_lon),
                  std::fabs(meridian.declination) - std::fabs(p.declination), 4e-9);
    }
  }
}

// --- The figures a user reads ----------------------------------------------------------

constexpr double kTaipeiLon = 121.5654, kTaipeiLat = 25.0330;

TEST(MotorAngle, FromTaipeiAsShown) {
  EXPECT_EQ(FormatMotorAngle(MotorAngleDeg(kTaipeiLon, kTaipeiLat, 76.5)), "51.20W");
  EXPECT_EQ(FormatMotorAngle(MotorAngleDeg(kTaipeiLon, kTaipeiLat, 105.5)), "18.57W");
  // Mirrored across the meridian.
  EXPECT_EQ(FormatMotorAngle(MotorAngleDeg(kTaipeiLon, kTaipeiLat, 166.6308)), "51.20E");
  // On the meridian: no side, and never "-0".
  EXPECT_EQ(FormatMotorAngle(MotorAngleDeg(kTaipeiLon, kTaipeiLat, kTaipeiLon)), "0.00");
  EXPECT_FALSE(std::signbit(MotorAngleDeg(kTaipeiLon, kTaipeiLat, kTaipeiLon)));
  // The same satellite from 360 degrees further round is the same place.
  EXPECT_EQ(MotorAngleDeg(kTaipeiLon - 360, kTaipeiLat, 76.5),
            MotorAngleDeg(kTaipeiLon, kTaipeiLat, 76.5 + 360));
}

TEST(PolarMount, TaipeiSetUp) {
  const PolarMountSetting mount = PolarMount(kTaipeiLat);
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f", mount.motor_elevation, mount.declination_offset);
  EXPECT_STREQ(text, "64.97 4.22");
  // About 0.2 degrees off the arc at 51 degrees of hour angle.
  EXPECT_NEAR(PolarMountMissDeg(kTaipeiLon, kTaipeiLat, 76.5), 0.2104, 1e-4);
  EXPECT_EQ(PolarMountMissDeg(kTaipeiLon, kTaipeiLat, kTaipeiLon), 0);
}

TEST(PolarMount, HemispheresMirror) {
  for (const double lat : {0.0, 1e-9, 12.5, 33.8688, 70.0, 89.0}) {
    SCOPED_TRACE(lat);
    const PolarMountSetting north = PolarMount(lat), south = PolarMount(-lat);
    EXPECT_EQ(north.motor_elevation, south.motor_elevation);
    EXPECT_NEAR(north.declination_offset, south.declination_offset, 1e-12);
    EXPECT_NEAR(MotorAngleDeg(10, lat, -20), MotorAngleDeg(10, -lat, -20), 1e-12);
  }
  EXPECT_EQ(PolarMount(0).declination_offset, 0);
  EXPECT_EQ(PolarMount(0).motor_elevation, 90);
}

// --- Reachable arc -----------------------------------------------------------------------

struct ReachCase {
  const char* name;
  double lat, limit;
  bool by_motor;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class Reach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(Reach, EndsWhereTheMotorOrTheHorizonStops) {
  const ReachCase& c = GetParam();
  const std::optional<MotorReach> reach = ReachableArc(c.lat, c.limit);
  ASSERT_TRUE(reach);
  EXPECT_EQ(reach->limited_by_motor, c.by_motor);
  EXPECT_EQ(reach->west_offset, -reach->east_offset);
  EXPECT_GT(reach->east_offset, 0);
  const double end = reach->east_offset;
  if (c.by_motor) {
    EXPECT_NEAR(MotorAngleDeg(0, c.lat, end), -c.limit, 1e-9);
    EXPECT_NEAR(MotorAngleDeg(0, c.lat, -end), c.limit, 1e-9);
    EXPECT_GT(ArcElevation(0, c.lat, end), 0);
  } else {
    EXPECT_NEAR(ArcElevation(0, c.lat, end), 0, 1e-9);
    EXPECT_LE(-MotorAngleDeg(0, c.lat, end), c.limit);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sites, Reach,
    ::testing::Values(ReachCase{"TaipeiUsualMotor", kTaipeiLat, kDefaultMotorLimitDeg, true},
                      ReachCase{"TaipeiNarrowMotor", kTaipeiLat, 30, true},
                      ReachCase{"TaipeiWideMotor", kTaipeiLat, 90, false},
                      ReachCase{"SydneyUsualMotor", -33.8688, 75, true},
                      ReachCase{"EquatorUsualMotor", 0, 75, true},
                      ReachCase{"EquatorWideMotor", 0, 180, false},
                      ReachCase{"TromsoUsualMotor", 69.6, 75, false}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

TEST(Reach, NothingToReach) {
  EXPECT_FALSE(ReachableArc(85, 75));   // the whole arc is below the horizon
  EXPECT_FALSE(ReachableArc(-85, 75));
  for (const double limit : {0.0, -5.0, 180.5, double{NAN}, double{INFINITY}}) {
    EXPECT_FALSE(ReachableArc(kTaipeiLat, limit)) << limit;
  }
}

// --- DiSEqC ------------------------------------------------------------------------------

// Reads the bytes back as a positioner does: the angle in the sky's sense.
struct Decoded {
  bool framed;
  bool motor_west;
  double magnitude;
};

Decoded Decode(const DiseqcCommand& c) {
  const unsigned nibble = c.bytes[3] >> 4;
  return Decoded{c.bytes[0] == 0xE0 && c.bytes[1] == 0x31 && c.bytes[2] == 0x6E &&
                     (nibble == 0xD || nibble == 0xE),
                 nibble == 0xD, ((c.bytes[3] & 0x0F) * 256 + c.bytes[4]) / 16.0};
}

TEST(Diseqc, EveryHundredthDecodesToTheNearestSixteenth) {
  for (const bool southern : {false, true}) {
    for (int hundredths = -9000; hundredths <= 9000; ++hundredths) {
      const double angle = hundredths / 100.0;
      const std::optional<DiseqcCommand> c = GotoAngularPosition(angle, southern);
      ASSERT_TRUE(c) << angle;
      const Decoded d = Decode(*c);
      ASSERT_TRUE(d.framed) << angle;
      // Nearest: within half a step, and no other sixteenth nearer.
      ASSERT_LE(std::fabs(d.magnitude - std::fabs(angle)), 1.0 / 32 + 1e-12) << angle;
      ASSERT_EQ(d.magnitude, std::round(std::fabs(angle) * 16) / 16) << angle;
      if (d.magnitude != 0) {
        // North of the equator the motor's West is the sky's; south, the other way.
        ASSERT_EQ(d.motor_west, (angle > 0) != southern) << angle << (southern ? " S" : " N");
        ASSERT_EQ(c->sent_angle, angle > 0 ? d.magnitude : -d.magnitude) << angle;
      } else {
        ASSERT_TRUE(d.motor_west) << angle;
        ASSERT_EQ(c->sent_angle, 0) << angle;
      }
    }
  }
}

struct BytesCase {
  double angle;
  bool southern;
  const char* shown;
};

class DiseqcBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(DiseqcBytes, AsSent) {
  const BytesCase& c = GetParam();
  const std::optional<DiseqcCommand> command = GotoAngularPosition(c.angle, c.southern);
  ASSERT_TRUE(command);
  EXPECT_EQ(FormatDiseqc(*command), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, DiseqcBytes,
    ::testing::Values(
        BytesCase{51.2, false, "E0 31 6E D3 33"},   // 51 + 3/16 West
        BytesCase{51.2, true, "E0 31 6E E3 33"},    // the same turn, facing north
        BytesCase{-51.2, false, "E0 31 6E E3 33"},
        BytesCase{18.57, false, "E0 31 6E D1 29"},  // 297.12 sixteenths
        BytesCase{0.5, false, "E0 31 6E D0 08"},    // under a degree
        BytesCase{-0.06, false, "E0 31 6E E0 01"},
        BytesCase{0.03, false, "E0 31 6E D0 00"},   // rounds to nothing
        BytesCase{-0.03, true, "E0 31 6E D0 00"},
        BytesCase{0.03125, false, "E0 31 6E D0 01"},  // a half rounds away from zero
        BytesCase{16.0, false, "E0 31 6E D1 00"},
        BytesCase{-89.9375, false, "E0 31 6E E5 9F"},
        BytesCase{-89.96875, false, "E0 31 6E E5 A0"},  // a half again
        BytesCase{255.9375, false, "E0 31 6E DF FF"}));

TEST(Diseqc, RefusesWhatTwoBytesCannotHold) {
  for (const double angle : {double{NAN}, double{INFINITY}, -double{INFINITY}, 255.97, -256.0, 1e300}) {
    EXPECT_FALSE(GotoAngularPosition(angle, false)) << angle;
  }
}

TEST(MotorAngleText, SideAndDecimals) {
  EXPECT_EQ(FormatMotorAngle(51.2009625), "51.20W");
  EXPECT_EQ(FormatMotorAngle(-18.5661), "18.57E");
  EXPECT_EQ(FormatMotorAngle(0.004), "0.00");
  EXPECT_EQ(FormatMotorAngle(-0.004), "0.00");
  EXPECT_EQ(FormatMotorAngle(-0.0), "0.00");
}

TEST(ArcLongitudeText, SideAndSeam) {
  EXPECT_EQ(FormatArcLongitude(44.3), "44.30E");
  EXPECT_EQ(FormatArcLongitude(-161.174), "161.17W");
  EXPECT_EQ(FormatArcLongitude(198.83), "161.17W");  // round past 180
  EXPECT_EQ(FormatArcLongitude(-0.001), "0.00");
  EXPECT_EQ(FormatArcLongitude(-180), "180.00");
  EXPECT_EQ(FormatArcLongitude(179.999), "180.00");
}

}  // namespace
}  // namespace dishaim
