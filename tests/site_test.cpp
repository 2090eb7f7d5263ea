// A typed site read one way, a satellite seen from it, the arc walk, and
// signed figures: the core every front end words.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dishaim/figures.h"
#include "dishaim/geometry.h"
#include "dishaim/in_sight.h"
#include "dishaim/site.h"

namespace dishaim {
namespace {

// --- Command-line values with their letters ---------------------------------

struct TextCase {
  const char* text;
  Axis axis;
  SiteProblem problem;
  double magnitude;  // when read
  bool negative_side;
};

class CoordinateText : public testing::TestWithParam<TextCase> {};

TEST_P(CoordinateText, ReadsOneWay) {
  const TextCase& c = GetParam();
  const CoordinateReading r = ReadCoordinateText(c.text, c.axis);
  EXPECT_EQ(r.problem, c.problem);
  if (c.problem != SiteProblem::kNone) return;
  EXPECT_EQ(r.coordinate.magnitude.value, c.magnitude);
  EXPECT_FALSE(std::signbit(r.coordinate.magnitude.value));
  EXPECT_EQ(r.coordinate.negative_side, c.negative_side);
}

constexpr Axis kLon = Axis::kLongitude;
constexpr Axis kLat = Axis::kLatitude;
constexpr SiteProblem kOk = SiteProblem::kNone;

INSTANTIATE_TEST_SUITE_P(
    Table, CoordinateText,
    testing::Values(
        TextCase{"121.5E", kLon, kOk, 121.5, false}, TextCase{"121.5w", kLon, kOk, 121.5, true},
        TextCase{"-121.5", kLon, kOk, 121.5, true}, TextCase{"25", kLat, kOk, 25, false},
        TextCase{"-25", kLat, kOk, 25, true}, TextCase{"25S\r", kLat, kOk, 25, true},
        TextCase{"25 s ", kLat, kOk, 25, true}, TextCase{"-0", kLat, kOk, 0, true},
        // An exponent is no East, on either axis.
        TextCase{"1e1", kLat, kOk, 10, false}, TextCase{"1E+1N", kLat, kOk, 10, false},
        TextCase{"1.005e2", kLon, kOk, 100.5, false}, TextCase{"1e-1W", kLon, kOk, 0.1, true},
        // The other axis' letters, anywhere.
        TextCase{"45N", kLon, SiteProblem::kOtherAxisLetter, 0, false},
        TextCase{"45 s", kLon, SiteProblem::kOtherAxisLetter, 0, false},
        TextCase{"10E", kLat, SiteProblem::kOtherAxisLetter, 0, false},
        TextCase{"10e", kLat, SiteProblem::kOtherAxisLetter, 0, false},
        TextCase{"10WN", kLat, SiteProblem::kOtherAxisLetter, 0, false},
        TextCase{"10NE", kLon, SiteProblem::kOtherAxisLetter, 0, false},
        TextCase{"-25S", kLat, SiteProblem::kMinusAndSide, 0, false},
        TextCase{"25S x", kLat, SiteProblem::kTextAfterLetter, 0, false},
        TextCase{"E", kLon, SiteProblem::kEmpty, 0, false},
        TextCase{"1e999", kLat, SiteProblem::kTooLarge, 0, false}));

// --- A number with its side chosen apart from it ------------------------------

struct SideCase {
  double value;
  Side side;
  SiteProblem problem;
  bool negative_side;
};

class CoordinateSide : public testing::TestWithParam<SideCase> {};

TEST_P(CoordinateSide, AMinusWithASideIsNeverGuessed) {
  const SideCase& c = GetParam();
  const CoordinateReading r = ReadCoordinate(TypedNumber{false, c.value}, c.side);
  EXPECT_EQ(r.problem, c.problem);
  if (c.problem == SiteProblem::kNone) {
    EXPECT_EQ(r.coordinate.negative_side, c.negative_side);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoordinateSide,
    testing::Values(SideCase{25.05, Side::kEastNorth, kOk, false},
                    SideCase{25.05, Side::kWestSouth, kOk, true},
                    SideCase{-25.05, Side::kUnsaid, kOk, true},
                    SideCase{-25.05, Side::kEastNorth, SiteProblem::kMinusAndSide, false},
                    SideCase{-25.05, Side::kWestSouth, SiteProblem::kMinusAndSide, false},
                    SideCase{-0.0, Side::kEastNorth, SiteProblem::kMinusAndSide, false},
                    SideCase{std::numeric_limits<double>::infinity(), Side::kEastNorth,
                             SiteProblem::kTooLarge, false}));

TEST(Site, TheFirstProblemNamesItsField) {
  const CoordinateReading fine = ReadCoordinate(TypedNumber{false, 1}, Side::kUnsaid);
  const CoordinateReading empty = ReadCoordinate(TypedNumber{}, Side::kUnsaid);
  EXPECT_EQ(ReadSite(fine, empty).field, Field::kSiteLat);
  EXPECT_EQ(ReadSite(empty, empty).field, Field::kSiteLon);
  EXPECT_EQ(ReadSite(fine, fine).problem, SiteProblem::kNone);
}

// --- A longitude past 180 ---------------------------------------------------------

struct WrapCase {
  double typed;
  double same_place;
};

class Wrap : public testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, IsTheSamePlaceAsTyped) {
  EXPECT_EQ(WrapLongitudeDeg(GetParam().typed), GetParam().same_place);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Wrap,
    testing::Values(WrapCase{121.5, 121.5}, WrapCase{180, 180}, WrapCase{-180, -180},
                    // The double the wrapped text reads as, not 359.9 - 360.
                    WrapCase{359.9, -0.1}, WrapCase{-359.9, 0.1}, WrapCase{540, 180},
                    WrapCase{-540, 180}, WrapCase{720, 0}, WrapCase{180.00001, 180.00001 - 360},
                    WrapCase{1e300, std::fmod(1e300, 360.0)}));

TEST(Site, PastOneEightyKeepsTheLatitude) {
  const Site typed{{{false, 359.9}, false}, {{false, 40}, true}};
  const Site same = SameSiteWithin180(typed);
  EXPECT_EQ(same.lon.magnitude.value, 0.1);
  EXPECT_TRUE(same.lon.negative_side);
  EXPECT_EQ(same.Lat(), -40);
  const Site west180{{{false, 180}, true}, {{false, 10}, false}};
  EXPECT_TRUE(SameSiteWithin180(west180).lon.negative_side);  // 180W stays as typed
}

// --- Figures and their turn ----------------------------------------------------------

struct FigureCase {
  double value;
  const char* fixed;
  const char* signed_text;
  Turn turn;
};

class Figures : public testing::TestWithParam<FigureCase> {};

TEST_P(Figures, AFigureThatShowsAsZeroHasNoSignAndNoTurn) {
  const FigureCase& c = GetParam();
  EXPECT_EQ(FormatFixed(c.value, 2), c.fixed);
  EXPECT_EQ(FormatSigned(c.value, 2), c.signed_text);
  EXPECT_EQ(TurnOf(c.value, 2), c.turn);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Figures,
    testing::Values(FigureCase{37.544, "37.54", "+37.54", Turn::kClockwise},
                    FigureCase{-5.046, "-5.05", "-5.05", Turn::kAnticlockwise},
                    FigureCase{-0.001, "0.00", "0.00", Turn::kNone},
                    FigureCase{0.004, "0.00", "0.00", Turn::kNone},
                    FigureCase{-0.0, "0.00", "0.00", Turn::kNone},
                    FigureCase{0.005001, "0.01", "+0.01", Turn::kClockwise},
                    FigureCase{std::nan(""), "nan", "nan", Turn::kNone}));

TEST(Angles, WrapIntoOneTurn) {
  EXPECT_EQ(WrapDegrees360(370), 10);
  EXPECT_EQ(WrapDegrees360(-10), 350);
  EXPECT_EQ(WrapDegrees360(-1e-20), 0);  // would round to 360 itself
  EXPECT_EQ(WrapDegrees360(720), 0);
  EXPECT_TRUE(std::isnan(WrapDegrees360(std::numeric_limits<double>::infinity())));
}

// --- Satellites seen from a site -------------------------------------------------------

Satellite At(const char* name, std::int64_t count) {
  Satellite s;
  s.name = name;
  s.lon = Fixed4{count};
  return s;
}

constexpr std::chrono::year_month_day kDay{std::chrono::year{2026}, std::chrono::December,
                                           std::chrono::day{13}};

Site Typed(double lon_east, double lat) {
  return Site{{{false, std::fabs(lon_east)}, lon_east < 0}, {{false, std::fabs(lat)}, lat < 0}};
}

TEST(InSight, SkyOrderFromTheWestHorizonAndTheUnshownNamed) {
  const std::vector<Satellite> all = {At("East", 1340000), At("South", 1055000),
                                      At("West", 750000), At("Twin", 1055000),
                                      At("Below", -600000)};
  const SkyView view = SeeCatalogue(Observe(Typed(105.5, 1e-323), DecimalYear(kDay)), all);
  ASSERT_EQ(view.in_sight.size(), 2u);
  EXPECT_EQ(view.in_sight[0].satellite->name, "West");
  EXPECT_EQ(view.in_sight[1].satellite->name, "East");
  // Due south of a latitude whose sine underflows: in coverage, not shown.
  ASSERT_EQ(view.unshown.size(), 2u);
  EXPECT_EQ(view.unshown[0].satellite->name, "South");
  EXPECT_EQ(view.unshown[1].satellite->name, "Twin");
  EXPECT_EQ(view.unshown[0].sighting.shown.refusal, Refusal::kAnglesNotFinite);
}

TEST(InSight, EveryFigureFromTheOneSite) {
  const Observer o = Observe(Typed(121.5, -25.05), DecimalYear(kDay));
  const Sighting s = See(o, SatelliteLongitude::FromFixed4(Fixed4{1055000}));
  ASSERT_EQ(s.shown.verdict, Verdict::kComputed);
  EXPECT_EQ(s.skew, LnbSkewDeg(121.5, -25.05, 105.5));
  EXPECT_EQ(s.range_km, SlantRangeKm(121.5, -25.05, 105.5));
  EXPECT_EQ(s.motor_angle, MotorAngleDeg(121.5, -25.05, 105.5));
  EXPECT_EQ(s.bearing, CompassBearingDeg(s.shown.azimuth_degrees, o.declination.degrees));
  EXPECT_EQ(o.declination.degrees,
            MagneticDeclination(-25.05, 121.5, 0, DecimalYear(kDay)).degrees);
  // A southern site sees the satellite to its north-west.
  EXPECT_GT(s.shown.azimuth_degrees, 270);
}

TEST(ArcGrid, AnchoredAtTheNearestWholeDegreeWestToEast) {
  const ArcGrid grid(121.6, Fixed4{30 * Fixed4::kScale});
  std::vector<std::int64_t> seen;
  for (std::int64_t j = grid.first(); j <= grid.last(); ++j) seen.push_back(grid.At(j).count);
  // Offsets from 122E (the anchor) of -180 to +150 every 30 degrees, taken
  // round into (-180, 180]: across the sky from the west horizon.
  const std::vector<std::int64_t> expected = {-580000, -280000, 20000,    320000,
                                              620000,  920000,  1220000,  1520000,
                                              -1780000, -1480000, -1180000, -880000};
  EXPECT_EQ(seen, expected);
  // A step that does not divide the turn still walks the sky once, West to
  // East, never repeating a longitude.
  const ArcGrid odd(-0.1, Fixed4{70000});
  double previous = -180;
  for (std::int64_t j = odd.first(); j <= odd.last(); ++j) {
    const double offset =
        LongitudeOffsetDeg(static_cast<double>(odd.At(j).count) / Fixed4::kScale, -0.1);
    EXPECT_GT(offset, previous) << j;
    previous = offset;
  }
  const ArcGrid fine(0, Fixed4{1});
  EXPECT_EQ(fine.last() - fine.first() + 1, 360 * Fixed4::kScale);
}

}  // namespace
}  // namespace dishaim
