#include "request.h"

#include <array>
#include <charconv>
#include <functional>
#include <cmath>
#include <system_error>

#include "chart.h"
#include "dishaim/ascii.h"
#include "dishaim/numeric_text.h"

namespace dishaim::cli {

namespace {

// What each option's section of --help says. The plain question first.
constexpr std::string_view kSingleHelp =
    "Satellite longitude, dish longitude and dish latitude, each read as\n"
    "the window reads it (the number the text begins with). Longitudes\n"
    "may end in E or W, the latitude in N or S (either case; blanks after\n"
    "the letter are ignored, anything else after it is an error, and so is\n"
    "N or S on a longitude or E or W on a latitude). A value without a\n"
    "letter takes its side from its sign: -25 is 25S, -121.5 is 121.5W,\n"
    "and 25 is 25N. A minus and a letter together (-25S) is an error.\n"
    "Prints the azimuth (方位角) and elevation (仰角) as the window\n"
    "shows them, then the LNB skew (極化角: degrees to turn the LNB, seen\n"
    "from behind the dish, + clockwise), the magnetic declination (磁偏角,\n"
    "+ east), the compass bearing of the azimuth (磁方位角) and the\n"
    "distance to the satellite (距離).";

constexpr std::array kOptionTable = {
    OptionDoc{"--sat", "NAME",
              "--sat NAME SITE_LON SITE_LAT\n"
              "The same for a satellite named in the catalogue, after a line naming\n"
              "it and its longitude (衛星). The whole name: case, blanks, - and _\n"
              "and accents do not matter (asiasat7 is AsiaSat 7), but the start of\n"
              "a name is not that name. A name at several longitudes lists them;\n"
              "NAME LONGITUDE, the longitude as --list prints it, picks one\n"
              "(\"Astra 19.2E\"). A slot's former occupant (AsiaSat 3S) answers for\n"
              "the slot, its line saying so: 衛星 AsiaSat 7 105.5E（原 AsiaSat3S）.\n"
              "A name that fits none may list close names."},
    OptionDoc{"--list", "",
              "--list SITE_LON SITE_LAT\n"
              "Every catalogue satellite the site can see, from the west horizon to\n"
              "the east: name, longitude, azimuth, elevation, skew, compass bearing,\n"
              "the bands and polarisations known, the motor angle, and the slot's\n"
              "former names (舊名, separated by 、), separated by TABs. A satellite whose angles cannot be shown is named on\n"
              "standard error (exit status 1)."},
    OptionDoc{"--motor", "",
              "--motor [--limit DEG]\n"
              "With SAT or --sat NAME: for a dish on a motorised polar mount\n"
              "(DiSEqC 1.2 / USALS), the motor angle (馬達角: the satellite's hour\n"
              "angle from the site on WGS 84, W or E), the DiSEqC goto command in\n"
              "hex (the angle in sixteenths of a degree; south of the equator the\n"
              "motor's East and West are the sky's other way round), the mount's\n"
              "motor elevation (馬達仰角) and declination offset (偏移角), how far a\n"
              "simple polar mount misses this satellite (追蹤誤差), and the part\n"
              "of the arc that a motor turning DEG either way reaches (馬達可及).\n"
              "Exit 3 for a satellite beyond the motor's travel."},
    OptionDoc{"--limit", "DEG",
              "--limit DEG\n"
              "With --motor: the motor's travel either way from the meridian, more\n"
              "than 0 and at most 180 degrees (default 75)."},
    OptionDoc{"--sun-outage", "",
              "--sun-outage [--year YYYY] [--dish M] [--freq GHZ] [--threshold DEG] [--utc]\n"
              "With SAT or --sat NAME: the days of the year (this year unless --year\n"
              "says otherwise, 1900 to 2100) when the sun passes behind the\n"
              "satellite as the dish sees it and drowns its signal, after a header\n"
              "line: date, start, peak and end (HH:MM:SS, in the local time of TZ,\n"
              "or UTC with --utc) and the least sun-to-satellite angle that day\n"
              "(degrees, three decimals), separated by TABs. The signal is lost\n"
              "while that angle is under 35 lambda/D + 0.25 degrees (half the\n"
              "dish's beamwidth and the sun's radius), for a dish of M metres\n"
              "(default 0.6) at GHZ gigahertz (default 12.5), or under DEG degrees\n"
              "with --threshold (above 0, at most 20)."},
    OptionDoc{"--sun-align", "",
              "--sun-align [--date YYYY-MM-DD] [--utc]\n"
              "With SAT or --sat NAME: the moment of the day (today unless --date\n"
              "says otherwise) when the sun stands at the satellite's azimuth, so\n"
              "that the shadow of a plumb line points directly away from it, after\n"
              "a header line: time (HH:MM:SS, local or UTC) and the sun's\n"
              "elevation, separated by a TAB; no line when it is not in daylight."},
    OptionDoc{"--year", "YYYY", "--year YYYY\nWith --sun-outage: the year."},
    OptionDoc{"--dish", "M", "--dish M\nWith --sun-outage: the dish's diameter in metres (default 0.6)."},
    OptionDoc{"--freq", "GHZ",
              "--freq GHZ\nWith --sun-outage: the frequency received, GHz (default 12.5;\n"
              "3.95 for C band)."},
    OptionDoc{"--threshold", "DEG",
              "--threshold DEG\nWith --sun-outage: the sun-to-satellite angle under which\n"
              "the signal is lost, instead of the one the dish and frequency give."},
    OptionDoc{"--utc", "", "--utc\nWith --sun-outage or --sun-align: times in UTC."},
    OptionDoc{"--arc", "",
              "--arc SITE_LON SITE_LAT [--step DEG]\n"
              "Lists the satellite longitudes the dish can see, across the sky from\n"
              "the west horizon to the east, counted from the whole degree nearest\n"
              "the site's own longitude: longitude, azimuth, elevation, skew and\n"
              "compass bearing, separated by TABs, after a header line."},
    OptionDoc{"--step", "DEG",
              "--step DEG\n"
              "With --arc: one line every DEG degrees (default 1; a multiple of\n"
              "0.0001 from 0.0001 to 360)."},
    OptionDoc{"--chart", "FILE",
              "--chart FILE SITE_LON SITE_LAT [--size WxH]\n"
              "Draws the sky chart of dishaim-sky for the site (the visible arc,\n"
              "the catalogue's satellites by name, the true and compass scales)\n"
              "into FILE, PNG or SVG by its extension. FILE is replaced only\n"
              "once the whole image is written; if that fails it is left as it was."},
    OptionDoc{"--size", "WxH",
              "--size WxH\n"
              "With --chart: the image's size in pixels, 1280x720 unless said\n"
              "otherwise (200x150 to 8000x8000)."},
    OptionDoc{"--date", "YYYY-MM-DD",
              "--date YYYY-MM-DD\n"
              "The day for the magnetic declination (World Magnetic Model 2025, made\n"
              "for 2025 to 2029; other years are extrapolated, and said so). Today\n"
              "by default."},
    OptionDoc{"--catalogue", "DIR",
              "--catalogue DIR\n"
              "The folder of DVB-S tuning tables the names come from: default\n"
              "$DISHAIM_CATALOGUE, else /usr/share/dvb/dvb-s (Debian's\n"
              "dtv-scan-tables), for --sat, --list and --chart. A satellite is\n"
              "named as its table's first line names it, else by the file name;\n"
              "both find it. Unreadable tables are skipped with a warning; a folder with no readable table is an\n"
              "error (exit status 1). DIR may also be a file: a satellites.xml\n"
              "(its name ending in .xml) or your own list, one satellite a line:\n"
              "NAME,LONGITUDE[,OTHER NAME...] (105.5E, 4W or -4). Given more\n"
              "than once, all are read in order and a later one wins for the\n"
              "slots it names; a satellite in several is one."},
    OptionDoc{"--find-site", "TEXT",
              "--find-site TEXT\n"
              "Every place that TEXT names, best first, as TSV after a header line:\n"
              "name, county or country, latitude, longitude (signed degrees, North\n"
              "and East positive) and source. Taiwan's districts (TGOS, Ministry of\n"
              "the Interior, 2016: by name, with or without county and 市 縣 區 鄉\n"
              "鎮, 台 or 臺, or postal code) and the world's cities (libgweather's\n"
              "list, by Chinese or English name, with or without country or\n"
              "state; $DISHAIM_LOCATIONS and $DISHAIM_LOCATIONS_MO name its\n"
              "files, else /usr/share/libgweather-4/Locations.xml and its zh_TW\n"
              "catalogue). A name that fits nothing exits 2."},
    OptionDoc{"--at", "PLACE",
              "--at PLACE\n"
              "Stands for SITE_LON SITE_LAT in every mode: the one place PLACE names\n"
              "whole (as --find-site lists it first; the start of a name or a county\n"
              "alone names none), answered exactly as its coordinates would be.\n"
              "Standard error says where it is and how far off it may be. A name\n"
              "that fits none or several places exits 2 and lists them."},
    OptionDoc{"--batch", "",
              "--batch\n"
              "Reads lines of six TAB-separated fields from standard input\n"
              "(SAT, E|W, SITE_LON, E|W, SITE_LAT, N|S; letters in either case;\n"
              "the values read exactly as the window reads its boxes, a minus\n"
              "included) and writes for each a line of azimuth, elevation and\n"
              "status message, as the window shows them. A blank line gets a blank\n"
              "line; a malformed line gets a line beginning \"error:\". Lines may\n"
              "end in LF, CR LF or CR; a UTF-8 byte-order mark at the start is\n"
              "dropped. Each line is answered as soon as the input pauses."},
    OptionDoc{"--help", "", "--help, -h\nPrints this help."},
    OptionDoc{"--version", "", "--version\nPrints the version."},
};

constexpr std::string_view kUsage =
    "usage: dishaim-cli [--date YYYY-MM-DD] SAT SITE_LON SITE_LAT\n"
    "       dishaim-cli [--date YYYY-MM-DD] [--catalogue DIR] --sat NAME SITE_LON SITE_LAT\n"
    "       dishaim-cli [--date YYYY-MM-DD] [--catalogue DIR] --list SITE_LON SITE_LAT\n"
    "       dishaim-cli --motor [--limit DEG] SAT SITE_LON SITE_LAT\n"
    "       dishaim-cli --motor [--limit DEG] [--catalogue DIR] --sat NAME SITE_LON SITE_LAT\n"
    "       dishaim-cli --sun-outage [--year YYYY] [--dish M] [--freq GHZ] [--threshold DEG]\n"
    "                   [--utc] SAT SITE_LON SITE_LAT   (or --sat NAME SITE_LON SITE_LAT)\n"
    "       dishaim-cli --sun-align [--date YYYY-MM-DD] [--utc] SAT SITE_LON SITE_LAT\n"
    "                   (or --sat NAME SITE_LON SITE_LAT)\n"
    "       dishaim-cli [--date YYYY-MM-DD] --arc SITE_LON SITE_LAT [--step DEG]\n"
    "       dishaim-cli [--date YYYY-MM-DD] [--catalogue DIR] --chart FILE SITE_LON SITE_LAT\n"
    "                   [--size WxH]\n"
    "       dishaim-cli --find-site TEXT\n"
    "       dishaim-cli --batch\n"
    "       dishaim-cli --help | --version\n"
    "   (--at PLACE may stand for SITE_LON SITE_LAT in each)\n";

constexpr std::string_view kExitHelp =
    "Exit status: 0 answered; 1 refused (an empty value, a number too large,\n"
    "or angles that are not finite), no catalogue or no table read in it,\n"
    "or output not written;\n"
    "2 usage error, or an argument that cannot be read (a value, a date, a\n"
    "satellite name or a place that fits none or several); 3 beyond coverage (or,\n"
    "with --motor, beyond the motor's travel). With\n"
    "--batch a refusal or a beyond-coverage answer is an answer: 0 when every\n"
    "line got one, 1 when a line was malformed or the output failed.\n";

// A help section: its heading line indented by two, the rest by six.
void AppendSection(std::string& out, std::string_view text) {
  bool heading = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    out += heading ? "  " : "      ";
    out += text.substr(0, end);
    out += '\n';
    heading = false;
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
}

// What an option asks for when its value is missing.
std::string NeedsValue(std::string_view option, std::string_view value) {
  if (value == "DIR") return std::string(option) + " needs a folder";
  if (value == "FILE") return std::string(option) + " needs a file";
  if (value == "NAME") return std::string(option) + " needs a satellite name";
  if (value == "TEXT" || value == "PLACE") return std::string(option) + " needs a place name";
  if (value == "YYYY-MM-DD") return std::string(option) + " needs a day, YYYY-MM-DD";
  if (value == "WxH") return std::string(option) + " needs WIDTHxHEIGHT";
  if (value == "YYYY") return std::string(option) + " needs a year";
  if (value == "M") return std::string(option) + " needs metres";
  if (value == "GHZ") return std::string(option) + " needs gigahertz";
  return std::string(option) + " needs degrees";
}

const OptionDoc* FindOption(std::string_view name) {
  for (const OptionDoc& option : kOptionTable) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Blanks that may stand round a plain number.
std::string WithoutBlanks(std::string_view text) {
  std::string plain;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') plain += c;
  }
  return plain;
}

// A step: a plain number (blanks around it and a sign allowed) that is a
// multiple of 0.0001 from 0.0001 to 360.
std::optional<Fixed4> ParseStep(std::string_view text, std::string& error) {
  const std::string plain = WithoutBlanks(text);
  // [+-]digits[.digits][e[+-]digits], with a digit in the mantissa.
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < plain.size() && plain[i] >= '0' && plain[i] <= '9') ++i;
    return i - start;
  };
  if (i < plain.size() && (plain[i] == '+' || plain[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < plain.size() && plain[i] == '.') {
    ++i;
    mantissa += digits();
  }
  bool whole = mantissa > 0;
  if (whole && i < plain.size() && (plain[i] == 'e' || plain[i] == 'E')) {
    ++i;
    if (i < plain.size() && (plain[i] == '+' || plain[i] == '-')) ++i;
    whole = digits() > 0;
  }
  if (!whole || i != plain.size()) {
    error = "--step " + Quoted(text) + ": not a number";
    return std::nullopt;
  }
  const double value = ParseLeadingNumber(plain);
  if (!(value >= 0.0001 && value <= 360)) {
    error = "--step " + Quoted(text) + ": must be from 0.0001 to 360";
    return std::nullopt;
  }
  const std::optional<Fixed4> step = ToFixed4(value);
  if (!step || static_cast<double>(step->count) / Fixed4::kScale != value) {
    error = "--step " + Quoted(text) + ": must be a multiple of 0.0001";
    return std::nullopt;
  }
  return step;
}

// A plain number, trailing blanks allowed, in (low, high]; nullopt for
// anything else. from_chars reads the C locale's digits whatever the
// user's locale is.
std::optional<double> ParseAbove(std::string_view text, double low, double high) {
  std::string_view plain = text;
  while (!plain.empty() && (plain.back() == ' ' || plain.back() == '\t' ||
                            plain.back() == '\r' || plain.back() == '\n')) {
    plain.remove_suffix(1);
  }
  double value = NAN;
  const auto [end, failed] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (failed != std::errc{} || end != plain.data() + plain.size() || !(value > low && value <= high)) {
    return std::nullopt;
  }
  return value;
}

// A motor's travel either way: a plain number of degrees above 0, at most 180.
std::optional<double> ParseLimit(std::string_view text, std::string& error) {
  const std::optional<double> value = ParseAbove(text, 0, 180);
  if (!value) {
    error = "--limit " + Quoted(text) + ": write the motor's travel either way, more than 0 "
            "and at most 180 degrees";
  }
  return value;
}

// The sun's options, into the request; false with the usage error.
bool ReadSunOptions(const std::function<std::optional<std::string_view>&(std::string_view)>& value,
                    Request& r, std::string& error) {
  const auto only_with = [&](std::string_view option, bool allowed, std::string_view with) {
    if (value(option) && !allowed) {
      error = std::string(option) + " goes with " + std::string(with);
      return false;
    }
    return true;
  };
  if (!only_with("--year", r.sun_outage, "--sun-outage") ||
      !only_with("--dish", r.sun_outage, "--sun-outage") ||
      !only_with("--freq", r.sun_outage, "--sun-outage") ||
      !only_with("--threshold", r.sun_outage, "--sun-outage") ||
      !only_with("--utc", r.sun_outage || r.sun_align, "--sun-outage or --sun-align")) {
    return false;
  }
  r.utc = value("--utc").has_value();
  // An option's number above 0 and at most `high`, into `into`; false with
  // the usage error saying what to write.
  const auto above_zero = [&](std::string_view option, double high, std::string_view what, auto& into) {
    const std::optional<std::string_view>& text = value(option);
    if (!text) return true;
    const std::optional<double> number = ParseAbove(*text, 0, high);
    if (!number) {
      error = std::string(option) + " " + Quoted(*text) + ": write " + std::string(what);
      return false;
    }
    into = *number;
    return true;
  };
  if (const auto& year = value("--year")) {
    const std::optional<double> y = ParseAbove(*year, kFirstSunYear - 1, kLastSunYear);
    if (!y || *y != std::floor(*y)) {
      error = "--year " + Quoted(*year) + ": write a year from 1900 to 2100";
      return false;
    }
    r.year = static_cast<int>(*y);
  }
  if (!above_zero("--dish", 100, "the dish's diameter in metres, above 0 and at most 100", r.dish_metres) ||
      !above_zero("--freq", 1000, "the frequency in GHz, above 0 and at most 1000", r.frequency_ghz) ||
      !above_zero("--threshold", kMaxOutageThresholdDeg, "degrees, above 0 and at most 20", r.threshold)) {
    return false;
  }
  // A small dish at a low frequency can have a beam too wide to search.
  if (!(r.threshold.value_or(OutageThresholdDeg(r.dish_metres, r.frequency_ghz)) <=
        kMaxOutageThresholdDeg)) {
    error = "--dish and --freq give a beam so wide that the sun would drown the signal 20 "
            "degrees away; give --threshold instead";
    return false;
  }
  return true;
}

// WIDTHxHEIGHT in pixels, each within the chart's bounds.
bool ParseSize(std::string_view text, int& width, int& height) {
  const auto whole = [](std::string_view digits, int& value) {
    if (digits.empty() || digits.size() > 5) return false;
    value = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    return true;
  };
  const std::size_t x = text.find('x');
  return x != std::string_view::npos && whole(text.substr(0, x), width) &&
         whole(text.substr(x + 1), height) && width >= 200 && height >= 150 && width <= 8000 &&
         height <= 8000;
}

// Reads a positional value; false, with the usage error, for a letter out
// of place or a minus with a letter.
bool Read(std::string_view name, std::string_view text, Axis axis,
          std::optional<Argument>& into, std::string& error) {
  into = Argument{name, std::string(text), ReadCoordinateText(text, axis)};
  const SiteProblem problem = into->reading.problem;
  if (problem == SiteProblem::kMinusAndSide || problem == SiteProblem::kTextAfterLetter ||
      problem == SiteProblem::kOtherAxisLetter) {
    error = std::string(name) + " " + Quoted(text) + ": " +
            DescribeLetterProblem(problem, into->reading.letter);
    return false;
  }
  return true;
}

Parsed Fail(std::string error) { return Parsed{std::nullopt, std::move(error)}; }

}  // namespace

const std::span<const OptionDoc> kOptions(kOptionTable);

std::string_view UsageText() { return kUsage; }

std::string HelpText() {
  std::string help(kUsage);
  help +=
      "\nAntenna azimuth and elevation for a geostationary satellite, as the\n"
      "dishaim window computes them, and what else aiming a dish needs.\n\n";
  AppendSection(help, std::string("SAT SITE_LON SITE_LAT\n").append(kSingleHelp));
  for (const OptionDoc& option : kOptionTable) AppendSection(help, option.help);
  help += '\n';
  help += kExitHelp;
  return help;
}

std::string Quoted(std::string_view arg) {
  std::string shown = "\"";
  for (const char c : arg) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (b < 0x20 || b == 0x7F) {
      constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[b >> 4];
      shown += kHex[b & 0xF];
    } else {
      if (c == '"' || c == '\\') shown += '\\';
      shown += c;
    }
  }
  return shown + "\"";
}

std::string DescribeLetterProblem(SiteProblem problem, char letter) {
  switch (problem) {
    case SiteProblem::kMinusAndSide:
      return "a minus sign and a hemisphere letter together; write one of them";
    case SiteProblem::kTextAfterLetter:
      return std::string("nothing may follow the hemisphere letter ") + letter;
    case SiteProblem::kOtherAxisLetter: {
      const char lower = AsciiLower(letter);
      return std::string(1, letter) +
             (lower == 'n' || lower == 's' ? " belongs to a latitude; a longitude ends in E or W"
                                           : " belongs to a longitude; a latitude ends in N or S");
    }
    case SiteProblem::kNone:
    case SiteProblem::kEmpty:
    case SiteProblem::kTooLarge:
      break;
  }
  return {};
}

std::optional<std::chrono::year_month_day> ParseDay(std::string_view text) {
  int parts[3] = {0, 0, 0};
  constexpr std::size_t kStart[] = {0, 5, 8};
  constexpr std::size_t kLength[] = {4, 2, 2};
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (int p = 0; p < 3; ++p) {
    for (std::size_t i = kStart[p]; i < kStart[p] + kLength[p]; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (text[i] - '0');
    }
  }
  return std::chrono::year_month_day{std::chrono::year{parts[0]},
                                     std::chrono::month{static_cast<unsigned>(parts[1])},
                                     std::chrono::day{static_cast<unsigned>(parts[2])}};
}

Parsed ParseRequest(std::span<const std::string_view> args) {
  std::vector<std::string_view> positional;
  // The value each option was given, by its place in the table; flags hold "".
  std::array<std::optional<std::string_view>, kOptionTable.size()> given;
  const auto value = [&](std::string_view name) -> std::optional<std::string_view>& {
    return given[static_cast<std::size_t>(FindOption(name) - kOptionTable.data())];
  };
  bool options_done = false;
  std::vector<std::string> catalogues;  // every --catalogue but the last
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // "-25" is a value (25S), not an option.
    const bool looks_like_option =
        !options_done && arg.size() > 1 && arg[0] == '-' && (arg[1] == '-' || arg == "-h");
    if (!looks_like_option) {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg == "-h" ? "--help" : arg.substr(0, equals);
    const OptionDoc* option = FindOption(name);
    // A flag is matched whole: "--batch=1" is no flag.
    if (!option || (option->value.empty() && equals != std::string_view::npos)) {
      return Fail("unknown option " + Quoted(arg));
    }
    if (name == "--help" || name == "--version") {
      Request r;
      r.mode = name == "--help" ? Mode::kHelp : Mode::kVersion;
      return Parsed{r, {}};
    }
    std::optional<std::string_view>& into = value(name);
    // --catalogue may be given again: the earlier ones are kept.
    if (name == "--catalogue" && into) catalogues.emplace_back(*into);
    if (option->value.empty()) {
      into = std::string_view{};
    } else if (equals != std::string_view::npos) {
      into = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      into = args[++i];
    } else {
      return Fail(NeedsValue(name, option->value));
    }
  }

  Request r;
  const bool batch = value("--batch").has_value();
  const bool arc = value("--arc").has_value();
  const bool list = value("--list").has_value();
  const bool sat = value("--sat").has_value();
  const bool chart = value("--chart").has_value();
  r.motor = value("--motor").has_value();
  r.sun_outage = value("--sun-outage").has_value();
  r.sun_align = value("--sun-align").has_value();
  if (int{r.motor} + int{r.sun_outage} + int{r.sun_align} > 1) {
    return Fail("--motor, --sun-outage and --sun-align go one at a time");
  }
  if ((r.sun_outage || r.sun_align) && (batch || arc || list || chart)) {
    return Fail(std::string(r.sun_outage ? "--sun-outage" : "--sun-align") +
                " goes with SAT SITE_LON SITE_LAT or --sat NAME");
  }
  if (int{batch} + int{arc} + int{list} + int{sat} + int{chart} > 1) {
    return Fail("--batch, --arc, --list, --sat and --chart go one at a time");
  }
  if (value("--size") && !chart) return Fail("--size goes with --chart");
  if (value("--step") && !arc) return Fail("--step goes with --arc");
  if (r.motor && (batch || arc || list || chart)) {
    return Fail("--motor goes with SAT SITE_LON SITE_LAT or --sat NAME");
  }
  if (const auto& text = value("--find-site")) {
    if (batch || arc || list || sat || chart || r.motor || r.sun_outage || r.sun_align ||
        value("--at") || value("--date") || value("--catalogue") || value("--limit")) {
      return Fail("--find-site goes alone");
    }
    if (!positional.empty()) return Fail("unexpected argument " + Quoted(positional[0]));
    r.mode = Mode::kFindSite;
    r.find_text = std::string(*text);
    return Parsed{r, {}};
  }
  if (const auto& at = value("--at")) {
    if (batch) return Fail("--at does not go with --batch");
    r.at = std::string(*at);
  }
  std::string error;
  if (!ReadSunOptions(value, r, error)) return Fail(error);
  if (const auto& limit = value("--limit")) {
    if (!r.motor) return Fail("--limit goes with --motor");
    const std::optional<double> parsed = ParseLimit(*limit, error);
    if (!parsed) return Fail(error);
    r.motor_limit = *parsed;
  }
  if (const auto& catalogue = value("--catalogue")) {
    if (!list && !sat && !chart) return Fail("--catalogue goes with --list, --sat or --chart");
    r.catalogues = std::move(catalogues);
    r.catalogues.emplace_back(*catalogue);
  }
  if (batch) {
    if (value("--date")) return Fail("--date does not go with --batch");
    if (!positional.empty()) return Fail("--batch takes no value: " + Quoted(positional[0]));
    r.mode = Mode::kBatch;
    return Parsed{r, {}};
  }
  if (const auto& date = value("--date")) {
    r.date = ParseDay(*date);
    if (!r.date) return Fail("--date " + Quoted(*date) + ": write the day as YYYY-MM-DD");
    // The calendar of the tables and the model starts at year 1.
    if (!r.date->ok() || r.date->year() < std::chrono::year{1}) return Fail("--date " + Quoted(*date) + ": no such day");
  }

  if (arc || list || sat || chart) {
    r.mode = arc ? Mode::kArc : list ? Mode::kList : sat ? Mode::kSat : Mode::kChart;
    const char* mode = arc ? "--arc" : list ? "--list" : sat ? "--sat NAME" : "--chart FILE";
    const std::size_t site_values = r.at ? 0 : 2;
    if (positional.size() < site_values) {
      return Fail(std::string(mode) + " needs SITE_LON and SITE_LAT, or --at PLACE");
    }
    if (positional.size() > site_values) return Fail("unexpected argument " + Quoted(positional[site_values]));
    if (sat) r.sat_name = std::string(*value("--sat"));
    if (const auto& step = value("--step")) {
      const std::optional<Fixed4> parsed = ParseStep(*step, error);
      if (!parsed) return Fail(error);
      r.step = *parsed;
    }
    if (chart) {
      r.chart_file = std::string(*value("--chart"));
      // The kind of file first: it is the same mistake at any site.
      if (!ChartFormatOf(r.chart_file)) {
        return Fail("--chart " + Quoted(r.chart_file) + ": the file must end in .png or .svg");
      }
      if (const auto& size = value("--size");
          size && !ParseSize(*size, r.chart_width, r.chart_height)) {
        return Fail("--size " + Quoted(*size) + ": write WIDTHxHEIGHT, from 200x150 to 8000x8000");
      }
    }
    if (!r.at && (!Read("SITE_LON", positional[0], Axis::kLongitude, r.site_lon, error) ||
                  !Read("SITE_LAT", positional[1], Axis::kLatitude, r.site_lat, error))) {
      return Fail(error);
    }
    return Parsed{r, {}};
  }

  r.mode = Mode::kSingle;
  if (positional.empty()) return Fail("no values given");
  const std::size_t values = r.at ? 1 : 3;
  if (positional.size() < values) return Fail("expected SAT SITE_LON SITE_LAT");
  if (positional.size() > values) return Fail("unexpected argument " + Quoted(positional[values]));
  if (!Read("SAT", positional[0], Axis::kLongitude, r.sat, error)) return Fail(error);
  if (!r.at && (!Read("SITE_LON", positional[1], Axis::kLongitude, r.site_lon, error) ||
                !Read("SITE_LAT", positional[2], Axis::kLatitude, r.site_lat, error))) {
    return Fail(error);
  }
  return Parsed{r, {}};
}

}  // namespace dishaim::cli
