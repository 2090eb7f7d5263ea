// dishaim-cli's command line, read in-process: a table of argument lists
// and the request or usage error each gives.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "request.h"

namespace dishaim::cli {
namespace {

struct ArgvCase {
  std::vector<std::string_view> args;
  Mode mode;          // when read
  std::string error;  // the start of the usage error; "" when read
};

void PrintTo(const ArgvCase& c, std::ostream* os) {
  for (std::string_view a : c.args) *os << '[' << a << ']';
}

class Argv : public testing::TestWithParam<ArgvCase> {};

TEST_P(Argv, GivesItsRequestOrError) {
  const ArgvCase& c = GetParam();
  const Parsed parsed = ParseRequest(c.args);
  if (c.error.empty()) {
    ASSERT_TRUE(parsed.request) << parsed.error;
    EXPECT_EQ(parsed.request->mode, c.mode);
  } else {
    EXPECT_FALSE(parsed.request);
    EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Argv,
    testing::Values(
        ArgvCase{{"100.5", "121.5", "25"}, Mode::kSingle, ""},
        ArgvCase{{"-30", "0", "-33.9"}, Mode::kSingle, ""},  // minus: a value, not an option
        ArgvCase{{"--", "-h", "0", "0"}, Mode::kSingle, ""},
        ArgvCase{{"--sat", "Astra 19.2E", "10E", "50N"}, Mode::kSat, ""},
        ArgvCase{{"--sat=x", "--motor", "--limit=40", "1", "2"}, Mode::kSat, ""},
        ArgvCase{{"--list", "121.5E", "25N", "--catalogue", "d"}, Mode::kList, ""},
        ArgvCase{{"--arc", "1", "2", "--step", " +360 "}, Mode::kArc, ""},
        ArgvCase{{"--chart", "a.SVG", "1", "2", "--size", "200x150"}, Mode::kChart, ""},
        ArgvCase{{"--batch"}, Mode::kBatch, ""},
        ArgvCase{{"--find-site", "新竹東區"}, Mode::kFindSite, ""},
        ArgvCase{{"--find-site=300"}, Mode::kFindSite, ""},
        ArgvCase{{"--find-site"}, Mode::kSingle, "--find-site needs a place name"},
        ArgvCase{{"--find-site", "x", "1"}, Mode::kSingle, "unexpected argument \"1\""},
        ArgvCase{{"--find-site", "x", "--at", "y"}, Mode::kSingle, "--find-site goes alone"},
        ArgvCase{{"--find-site", "x", "--list"}, Mode::kSingle, "--find-site goes alone"},
        ArgvCase{{"--at", "竹北", "100.5"}, Mode::kSingle, ""},
        ArgvCase{{"100.5", "--at=竹北", "--motor"}, Mode::kSingle, ""},
        ArgvCase{{"--sat", "AsiaSat 7", "--at", "竹北"}, Mode::kSat, ""},
        ArgvCase{{"--list", "--at", "竹北"}, Mode::kList, ""},
        ArgvCase{{"--arc", "--at", "竹北", "--step", "5"}, Mode::kArc, ""},
        ArgvCase{{"--chart", "a.png", "--at", "竹北"}, Mode::kChart, ""},
        ArgvCase{{"--at", "竹北"}, Mode::kSingle, "no values given"},
        ArgvCase{{"--at", "竹北", "100.5", "121"}, Mode::kSingle, "unexpected argument \"121\""},
        ArgvCase{{"--list", "--at", "竹北", "121", "25"}, Mode::kList, "unexpected argument \"121\""},
        ArgvCase{{"--list", "121"}, Mode::kList, "--list needs SITE_LON and SITE_LAT, or --at PLACE"},
        ArgvCase{{"--at"}, Mode::kSingle, "--at needs a place name"},
        ArgvCase{{"--batch", "--at", "x"}, Mode::kBatch, "--at does not go with --batch"},
        ArgvCase{{"-h", "--frobnicate"}, Mode::kHelp, ""},
        ArgvCase{{"--version"}, Mode::kVersion, ""},
        ArgvCase{{}, Mode::kSingle, "no values given"},
        ArgvCase{{"1", "2"}, Mode::kSingle, "expected SAT SITE_LON SITE_LAT"},
        ArgvCase{{"1", "2", "3", "4"}, Mode::kSingle, "unexpected argument \"4\""},
        ArgvCase{{"--frobnicate", "-h"}, Mode::kSingle, "unknown option \"--frobnicate\""},
        ArgvCase{{"--batch=1"}, Mode::kSingle, "unknown option \"--batch=1\""},
        ArgvCase{{"--list", "--arc", "0", "0"}, Mode::kSingle, "--batch, --arc, --list, --sat and --chart go one at a time"},
        ArgvCase{{"--sat"}, Mode::kSingle, "--sat needs a satellite name"},
        ArgvCase{{"1", "2", "3", "--step", "2"}, Mode::kSingle, "--step goes with --arc"},
        ArgvCase{{"--limit", "60", "1", "2", "3"}, Mode::kSingle, "--limit goes with --motor"},
        ArgvCase{{"--motor", "--list", "1", "2"}, Mode::kSingle, "--motor goes with SAT"},
        ArgvCase{{"--catalogue", "x", "1", "2", "3"}, Mode::kSingle, "--catalogue goes with --list, --sat or --chart"},
        ArgvCase{{"--batch", "--date", "2026-12-13"}, Mode::kSingle, "--date does not go with --batch"},
        ArgvCase{{"--date", "2025-02-29", "1", "2", "3"}, Mode::kSingle, "--date \"2025-02-29\": no such day"},
        ArgvCase{{"--date", "0000-01-01", "1", "2", "3"}, Mode::kSingle, "--date \"0000-01-01\": no such day"},
        ArgvCase{{"--date", "2026/12/13", "1", "2", "3"}, Mode::kSingle, "--date \"2026/12/13\": write the day"},
        ArgvCase{{"--arc", "0", "0", "--step", "0.00015"}, Mode::kSingle, "--step \"0.00015\": must be a multiple"},
        ArgvCase{{"--chart", "x.jpg", "E", "25N"}, Mode::kSingle, "--chart \"x.jpg\": the file must end in .png or .svg"},
        ArgvCase{{"--chart", "x.png", "1", "2", "--size", "10x10"}, Mode::kSingle, "--size \"10x10\""},
        ArgvCase{{"--list", "1"}, Mode::kSingle, "--list needs SITE_LON and SITE_LAT"},
        // A hemisphere letter out of place names its argument.
        ArgvCase{{"--sat", "Hotbird 13C", "45N", "10E"}, Mode::kSingle, "SITE_LON \"45N\": N belongs to a latitude"},
        ArgvCase{{"--arc", "10E", "45E"}, Mode::kSingle, "SITE_LAT \"45E\": E belongs to a longitude"},
        ArgvCase{{"13S", "10E", "45N"}, Mode::kSingle, "SAT \"13S\": S belongs to a latitude"},
        ArgvCase{{"13E", "10E", "-45N"}, Mode::kSingle, "SITE_LAT \"-45N\": a minus sign and a hemisphere letter"},
        // An empty value is refused when answered, not a usage error.
        ArgvCase{{"E", "121.5", "25"}, Mode::kSingle, ""}));

TEST(Request, ValuesAreReadOnce) {
  const std::vector<std::string_view> args = {"--arc", "-121.5", "25s", "--step=0.5"};
  const Parsed parsed = ParseRequest(args);
  ASSERT_TRUE(parsed.request);
  const Request& r = *parsed.request;
  EXPECT_EQ(r.site_lon->reading.coordinate.magnitude.value, 121.5);
  EXPECT_TRUE(r.site_lon->reading.coordinate.negative_side);
  EXPECT_TRUE(r.site_lat->reading.coordinate.negative_side);
  EXPECT_EQ(r.step.count, 5000);
}

}  // namespace
}  // namespace dishaim::cli
