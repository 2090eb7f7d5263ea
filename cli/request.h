// dishaim-cli: the command line, read once into a request.
//
// Every option is in one table (kOptions), from which --help is printed;
// a test checks that each is in the man page and the README too.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dishaim/fixed4.h"
#include "dishaim/motor.h"
#include "dishaim/site.h"
#include "dishaim/sun.h"

namespace dishaim::cli {

enum class Mode {
  kSingle,   // SAT SITE_LON SITE_LAT
  kSat,      // --sat NAME SITE_LON SITE_LAT
  kList,     // --list SITE_LON SITE_LAT
  kArc,      // --arc SITE_LON SITE_LAT
  kChart,    // --chart FILE SITE_LON SITE_LAT
  kBatch,    // --batch
  kFindSite, // --find-site TEXT
  kHelp,     // --help, -h
  kVersion,  // --version
};

// One option of the table: its name, the value it takes ("" for none),
// and what --help says of it.
struct OptionDoc {
  std::string_view name;
  std::string_view value;
  std::string_view help;
};
extern const std::span<const OptionDoc> kOptions;

// The usage lines, and the whole of --help.
std::string_view UsageText();
std::string HelpText();

// A positional value: its name in the usage, its text, and how it reads.
struct Argument {
  std::string_view name;  // "SAT", "SITE_LON", "SITE_LAT"
  std::string text;
  CoordinateReading reading;
};

// The years --sun-outage takes.
inline constexpr int kFirstSunYear = 1900;
inline constexpr int kLastSunYear = 2100;

// A picture to read: at this size every place on the arc has its name
// beside its dot, even where the arc is most crowded; at 960x540 a long
// name or two at the arc's low ends finds no room.
inline constexpr int kDefaultChartWidth = 1280;
inline constexpr int kDefaultChartHeight = 720;

struct Request {
  Mode mode = Mode::kSingle;
  // The satellite (kSingle only), then the site's longitude and latitude.
  std::optional<Argument> sat;
  std::optional<Argument> site_lon;
  std::optional<Argument> site_lat;
  std::string sat_name;    // kSat
  std::string find_text;   // kFindSite
  // --at PLACE, standing for SITE_LON SITE_LAT: resolved into them before
  // the mode runs (places.h), so every mode answers as for the numbers.
  std::optional<std::string> at;
  std::string chart_file;  // kChart
  // --catalogue, each time given, in order; none: the default.
  std::vector<std::string> catalogues;
  std::optional<std::chrono::year_month_day> date;  // none: today
  Fixed4 step{Fixed4::kScale};                      // --arc's, ten-thousandths
  bool motor = false;
  double motor_limit = kDefaultMotorLimitDeg;
  // --sun-outage and --sun-align, with a satellite: the sun instead of the
  // figures. The year (none: this one), the dish and band or a threshold,
  // and whether times are in UTC or the local time of TZ.
  bool sun_outage = false;
  bool sun_align = false;
  std::optional<int> year;
  double dish_metres = kDefaultDishMetres;
  double frequency_ghz = kDefaultFrequencyGhz;
  std::optional<double> threshold;
  bool utc = false;
  int chart_width = kDefaultChartWidth;
  int chart_height = kDefaultChartHeight;
};

// A request, or the usage error that stops it (one line, without the
// "dishaim-cli: " before it). A value's number is read here; an empty or
// overflowing one is not a usage error (it is refused when answered), but
// a hemisphere letter out of place is.
struct Parsed {
  std::optional<Request> request;
  std::string error;
};
Parsed ParseRequest(std::span<const std::string_view> args);

// "YYYY-MM-DD", a day of the calendar, for --date.
std::optional<std::chrono::year_month_day> ParseDay(std::string_view text);

// An argument as it can be shown in one line: quoted, control bytes escaped.
std::string Quoted(std::string_view arg);

// What a site problem found while parsing says, after the argument.
std::string DescribeLetterProblem(SiteProblem problem, char letter);

}  // namespace dishaim::cli
