// dishaim-cli: the calculator's answers for scripts and terminals.
//
// Exit status: 0 answered; 1 refused (an empty value, a number too large
// for a double, angles that are not finite) or, with --batch, a malformed
// line, or output that could not be written; 2 usage error; 3 beyond
// coverage.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>
#include <ctime>

#include "batch.h"
#include "chart.h"
#include "dishaim/aiming.h"
#include "dishaim/calculation.h"
#include "dishaim/catalogue.h"
#include "dishaim/motor.h"
#include "dishaim/text_escape.h"
#include "dishaim/version.h"

namespace {

using dishaim::Display;
using dishaim::TypedFields;
using dishaim::TypedNumber;
using dishaim::Verdict;

constexpr int kExitAnswered = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
constexpr int kExitBeyondCoverage = 3;

// Output is written in pieces of about this size, and whenever input pauses.
constexpr std::size_t kChunk = 1 << 16;

constexpr std::string_view kUsage =
    "usage: dishaim-cli [--date YYYY-MM-DD] SAT SITE_LON SITE_LAT\n"
    "       dishaim-cli [--date YYYY-MM-DD] [--catalogue DIR] --sat NAME SITE_LON SITE_LAT\n"
    "       dishaim-cli [--date YYYY-MM-DD] [--catalogue DIR] --list SITE_LON SITE_LAT\n"
    "       dishaim-cli --motor [--limit DEG] SAT SITE_LON SITE_LAT\n"
    "       dishaim-cli --motor [--limit DEG] [--catalogue DIR] --sat NAME SITE_LON SITE_LAT\n"
    "       dishaim-cli [--date YYYY-MM-DD] --arc SITE_LON SITE_LAT [--step DEG]\n"
    "       dishaim-cli [--date YYYY-MM-DD] [--catalogue DIR] --chart FILE SITE_LON SITE_LAT\n"
    "                   [--size WxH]\n"
    "       dishaim-cli --batch\n"
    "       dishaim-cli --help | --version\n";

constexpr std::string_view kHelp =
    "Antenna azimuth and elevation for a geostationary satellite, as the\n"
    "dishaim window computes them, and what else aiming a dish needs.\n"
    "\n"
    "  SAT SITE_LON SITE_LAT\n"
    "      Satellite longitude, dish longitude and dish latitude, each read as\n"
    "      the window reads it (the number the text begins with). Longitudes\n"
    "      may end in E or W, the latitude in N or S (either case; blanks after\n"
    "      the letter are ignored, anything else after it is an error). A value\n"
    "      without a letter takes its side from its sign: -25 is 25S, -121.5 is\n"
    "      121.5W, and 25 is 25N. A minus and a letter together (-25S) is an\n"
    "      error. Prints the azimuth (方位角) and elevation (仰角) as the window\n"
    "      shows them, then the LNB skew (極化角: degrees to turn the LNB, seen\n"
    "      from behind the dish, + clockwise), the magnetic declination (磁偏角,\n"
    "      + east), the compass bearing of the azimuth (磁方位角) and the\n"
    "      distance to the satellite (距離).\n"
    "  --sat NAME SITE_LON SITE_LAT\n"
    "      The same for a satellite named in the catalogue, after a line naming\n"
    "      it and its longitude (衛星). The whole name: case, blanks, - and _\n"
    "      and accents do not matter (asiasat7 is AsiaSat 7), but the start of\n"
    "      a name is not that name. A name at several longitudes lists them;\n"
    "      NAME LONGITUDE, the longitude as --list prints it, picks one\n"
    "      (\"Astra 19.2E\"). A name that fits none may list close names.\n"
    "  --list SITE_LON SITE_LAT\n"
    "      Every catalogue satellite the site can see, from the west horizon to\n"
    "      the east: name, longitude, azimuth, elevation, skew, compass bearing,\n"
    "      the bands and polarisations known, and the motor angle, separated\n"
    "      by TABs.\n"
    "  --motor [--limit DEG]\n"
    "      With SAT or --sat NAME: for a dish on a motorised polar mount\n"
    "      (DiSEqC 1.2 / USALS), the motor angle (馬達角: the satellite's hour\n"
    "      angle from the site on WGS 84, W or E), the DiSEqC goto command in\n"
    "      hex (the angle in sixteenths of a degree; south of the equator the\n"
    "      motor's East and West are the sky's other way round), the mount's\n"
    "      motor elevation (馬達仰角) and declination offset (偏移角), how far a\n"
    "      simple polar mount misses this satellite (追蹤誤差), and the part\n"
    "      of the arc that a motor turning DEG either way reaches (馬達可及;\n"
    "      default 75). Exit 3 for a satellite beyond the motor's travel.\n"
    "  --arc SITE_LON SITE_LAT [--step DEG]\n"
    "      Lists the satellite longitudes the dish can see, across the sky from\n"
    "      the west horizon to the east, one every DEG degrees (default 1; a\n"
    "      multiple of 0.0001 from 0.0001 to 360), counted from the whole degree\n"
    "      nearest the site's own longitude: longitude, azimuth, elevation,\n"
    "      skew and compass bearing, separated by TABs, after a header line.\n"
    "  --chart FILE SITE_LON SITE_LAT [--size WxH]\n"
    "      Draws the sky chart of dishaim-sky for the site (the visible arc,\n"
    "      the catalogue's satellites by name, the true and compass scales)\n"
    "      into FILE, PNG or SVG by its extension; 960x540 pixels unless\n"
    "      --size says otherwise (200x150 to 8000x8000). FILE is replaced only\n"
    "      once the whole image is written; if that fails it is left as it was.\n"
    "  --date YYYY-MM-DD\n"
    "      The day for the magnetic declination (World Magnetic Model 2025, made\n"
    "      for 2025 to 2029; other years are extrapolated, and said so). Today\n"
    "      by default.\n"
    "  --catalogue DIR\n"
    "      The folder of DVB-S tuning tables the names come from: default\n"
    "      $DISHAIM_CATALOGUE, else /usr/share/dvb/dvb-s (Debian's\n"
    "      dtv-scan-tables), for --sat, --list and --chart. Unreadable tables\n"
    "      are skipped with a warning; a folder with no readable table is an\n"
    "      error (exit status 1).\n"
    "  --batch\n"
    "      Reads lines of six TAB-separated fields from standard input\n"
    "      (SAT, E|W, SITE_LON, E|W, SITE_LAT, N|S; letters in either case;\n"
    "      the values read exactly as the window reads its boxes, a minus\n"
    "      included) and writes for each a line of azimuth, elevation and\n"
    "      status message, as the window shows them. A blank line gets a blank\n"
    "      line; a malformed line gets a line beginning \"error:\". Lines may\n"
    "      end in LF, CR LF or CR; a UTF-8 byte-order mark at the start is\n"
    "      dropped. Each line is answered as soon as the input pauses.\n"
    "\n"
    "Exit status: 0 answered; 1 refused (an empty value, a number too large,\n"
    "or angles that are not finite), no catalogue or no table read in it,\n"
    "or output not written;\n"
    "2 usage error, or an argument that cannot be read (a value, a date, a\n"
    "satellite name that fits none or several); 3 beyond coverage (or,\n"
    "with --motor, beyond the motor's travel). With\n"
    "--batch a refusal or a beyond-coverage answer is an answer: 0 when every\n"
    "line got one, 1 when a line was malformed or the output failed.\n";

// --- Output --------------------------------------------------------------------

void Write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// Says once that standard output failed; true if it has.
bool OutputFailed() {
  static bool said = false;
  if (!said && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
    said = true;
    Write(stderr, "dishaim-cli: error writing standard output\n");
  }
  return said;
}

// Writes and flushes; false once standard output fails, so that a closed
// pipe or a full disk ends the run at once.
bool Deliver(std::string& out) {
  Write(stdout, out);
  out.clear();
  return !OutputFailed();
}

int UsageError(std::string_view what) {
  Write(stderr, "dishaim-cli: ");
  Write(stderr, what);
  Write(stderr, "\n");
  Write(stderr, kUsage);
  return kExitUsage;
}

// An argument as it can be shown in one line: quoted, control bytes escaped.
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

// --- Values with their side ------------------------------------------------------

// A longitude or latitude as typed on the command line, with its side.
struct Coordinate {
  TypedNumber number;         // a magnitude, unless the text was empty
  bool negative_side = false;  // West, or South
};

// One positional argument: its name in the usage, its text, and its letters.
struct Argument {
  const char* name;
  std::string_view text;
  char positive;  // 'e' or 'n'
  char negative;  // 'w' or 's'
};

// Either case: setting the 0x20 bit lower-cases an ASCII letter and maps no
// other byte onto one.
char Lower(char c) { return static_cast<char>(c | 0x20); }

// Blanks that may trail a value, as `while read` over a CRLF file leaves them.
std::string_view TrimTrailingBlanks(std::string_view text) {
  for (;;) {
    if (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                          text.back() == '\n')) {
      text.remove_suffix(1);
    } else if (text.size() >= 3 && text.substr(text.size() - 3) == "\xE3\x80\x80") {
      text.remove_suffix(3);  // the ideographic space
    } else {
      return text;
    }
  }
}

// Reads a command-line value: the number as the window reads it, the side
// from a final hemisphere letter or else from the sign. Nullopt, with the
// reason in `error`, for text after the letter, or a minus with a letter.
std::optional<Coordinate> ReadCoordinate(const Argument& arg, std::string& error) {
  std::string_view text = TrimTrailingBlanks(arg.text);
  std::optional<char> letter;
  if (!text.empty() && (Lower(text.back()) == arg.positive || Lower(text.back()) == arg.negative)) {
    letter = Lower(text.back());
    text.remove_suffix(1);
  }
  // A hemisphere letter anywhere else has text after it. An "e" before a
  // digit or a sign is an exponent ("1e5"), not East.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = Lower(text[i]);
    if (c != arg.positive && c != arg.negative) continue;
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    const bool exponent = c == 'e' && ((next >= '0' && next <= '9') || next == '+' || next == '-');
    if (!exponent) {
      error = std::string(arg.name) + " " + Quoted(arg.text) +
              ": nothing may follow the hemisphere letter " + text[i];
      return std::nullopt;
    }
  }
  Coordinate coordinate{TypedNumber::Read(text), false};
  const bool minus = !coordinate.number.empty && std::signbit(coordinate.number.value);
  if (minus && letter) {
    error = std::string(arg.name) + " " + Quoted(arg.text) +
            ": a minus sign and a hemisphere letter together; write one of them";
    return std::nullopt;
  }
  if (minus) coordinate.number.value = -coordinate.number.value;
  coordinate.negative_side = letter ? *letter == arg.negative : minus;
  return coordinate;
}

// The two site arguments (SITE_LON, SITE_LAT); nullopt when one cannot be
// read, with the usage error said.
struct SiteArgs {
  Coordinate lon, lat;
};

std::optional<SiteArgs> ReadSite(const std::vector<Argument>& args) {
  std::string error;
  const std::optional<Coordinate> lon = ReadCoordinate(args[0], error);
  const std::optional<Coordinate> lat = lon ? ReadCoordinate(args[1], error) : std::nullopt;
  if (!lon || !lat) {
    UsageError(error);
    return std::nullopt;
  }
  return SiteArgs{*lon, *lat};
}

// Says why a request was refused, naming the argument at fault.
int Refused(const Display& d, const std::vector<Argument>& args, std::string_view where = {}) {
  std::string line = "dishaim-cli: ";
  if (!where.empty()) line.append(where).append(": ");
  line += dishaim::StatusMessage(d.verdict);
  // The argument the refused field was typed in, found by its name.
  constexpr std::string_view kNames[] = {"SAT", "SITE_LON", "SITE_LAT", ""};
  const std::string_view name = kNames[static_cast<std::size_t>(d.refused_field)];
  const Argument* at = nullptr;
  for (const Argument& arg : args) {
    if (arg.name == name) at = &arg;
  }
  switch (d.refusal) {
    case dishaim::Refusal::kEmpty:
      if (at) line += " (" + std::string(at->name) + " " + Quoted(at->text) + " has no number)";
      break;
    case dishaim::Refusal::kTooLarge:
      if (at) line += " (" + std::string(at->name) + " " + Quoted(at->text) + " is too large)";
      break;
    case dishaim::Refusal::kAnglesNotFinite:
      line += " (the angles are not finite at so small a latitude, due south)";
      break;
    case dishaim::Refusal::kNone:
      break;
  }
  Write(stderr, line + "\n");
  return kExitRefused;
}

// --- Aiming figures ------------------------------------------------------------------

// The day the magnetic declination is for.
struct Day {
  int year = 0, month = 0, day = 0;
  double DecimalYear() const { return dishaim::DecimalYear(year, month, day); }
};

Day Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return Day{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// "YYYY-MM-DD", a day of the calendar; nullopt with the reason otherwise.
std::optional<Day> ParseDay(std::string_view text, std::string& error) {
  const auto digits = [&](std::size_t from, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  Day day;
  const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                      digits(0, 4, day.year) && digits(5, 2, day.month) && digits(8, 2, day.day);
  if (!shaped) {
    error = "--date " + Quoted(text) + ": write the day as YYYY-MM-DD";
    return std::nullopt;
  }
  if (!dishaim::IsValidDate(day.year, day.month, day.day)) {
    error = "--date " + Quoted(text) + ": no such day";
    return std::nullopt;
  }
  return day;
}

// A signed figure with two decimals ("+49.74", "-5.04"); one that rounds
// to zero is "0.00", without a sign.
std::string Signed2(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f", value);
  if (std::string_view(text + 1) == "0.00") return "0.00";
  return text;
}

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A site as the aiming figures take it: signed, East and North positive.
struct Site {
  double lon_east;
  double lat;
};

Site SiteOf(const Coordinate& lon, const Coordinate& lat) {
  return Site{lon.negative_side ? -lon.number.value : lon.number.value,
              lat.negative_side ? -lat.number.value : lat.number.value};
}

// The skew and compass bearing columns of --list and --arc.
struct Aiming {
  double skew;
  double bearing;
};

Aiming AimAt(const Site& site, double sat_east, float azimuth, double declination) {
  return Aiming{dishaim::LnbSkewDeg(site.lon_east, site.lat, sat_east),
                dishaim::CompassBearingDeg(static_cast<double>(azimuth), declination)};
}

// Says on standard error that the declination's date is outside the model.
void NoteExtrapolation(const dishaim::Declination& d) {
  if (d.extrapolated) {
    Write(stderr,
          "dishaim-cli: note: the date is outside 2025 to 2029, which the World Magnetic "
          "Model 2025 is made for; the declination is extrapolated\n");
  }
}

// --- The modes ---------------------------------------------------------------------

// A question about a motorised dish: the travel of its motor either way.
struct MotorQuestion {
  double limit = dishaim::kDefaultMotorLimitDeg;
};

// The motor's lines for a satellite in sight: its angle and command, the
// polar mount's set-up, how far a simple mount misses the satellite, and
// the part of the arc the motor reaches. Exit 3 when the satellite lies
// beyond the motor's travel.
int AnswerMotor(const Site& site, double sat_east, const MotorQuestion& motor, std::string& out) {
  const double angle = dishaim::MotorAngleDeg(site.lon_east, site.lat, sat_east);
  const std::optional<dishaim::DiseqcCommand> command =
      dishaim::GotoAngularPosition(angle, site.lat < 0);
  const dishaim::PolarMountSetting mount = dishaim::PolarMount(site.lat);
  out += "馬達角 " + dishaim::FormatMotorAngle(angle) + "\n";
  if (command) out += "DiSEqC " + dishaim::FormatDiseqc(*command) + "\n";
  out += "馬達仰角 " + Fixed(mount.motor_elevation, 2) + "\n偏移角 " +
         Fixed(mount.declination_offset, 2) + "\n追蹤誤差 " +
         Fixed(dishaim::PolarMountMissDeg(site.lon_east, site.lat, sat_east), 2) + "\n";
  const std::optional<dishaim::MotorReach> reach = dishaim::ReachableArc(site.lat, motor.limit);
  const bool within = std::fabs(angle) <= motor.limit;
  if (reach) {
    out += "馬達可及 " + dishaim::FormatArcLongitude(site.lon_east + reach->west_offset) + " 至 " +
           dishaim::FormatArcLongitude(site.lon_east + reach->east_offset) + "\n";
  }
  if (!within) out += "超出馬達轉動範圍\n";
  if (!Deliver(out)) return kExitRefused;
  return within ? kExitAnswered : kExitBeyondCoverage;
}

// The answer to one question: the two window lines, then the aiming lines,
// or with `motor` the motor's lines.
int Answer(const TypedFields& fields, const Site& site, double sat_east, const Day& day,
           const std::vector<Argument>& args, const MotorQuestion* motor, std::string out = {}) {
  const Display d = dishaim::Calculate(fields);
  switch (d.verdict) {
    case Verdict::kComputed: {
      if (motor) return AnswerMotor(site, sat_east, *motor, out);
      const dishaim::Declination declination =
          dishaim::MagneticDeclination(site.lat, site.lon_east, 0, day.DecimalYear());
      const Aiming aim = AimAt(site, sat_east, d.azimuth_degrees, declination.degrees);
      const std::string skew = Signed2(aim.skew);
      out += "方位角 " + d.azimuth + "\n仰角 " + d.elevation + "\n";
      out += "極化角 " + skew;
      if (skew != "0.00") out += aim.skew > 0 ? " 從天線背後看順時針" : " 從天線背後看逆時針";
      out += "\n磁偏角 " + Signed2(declination.degrees);
      if (declination.extrapolated) out += " 外推值";
      out += "\n磁方位角 " + Fixed(aim.bearing, 2) + "\n";
      out += "距離 " + Fixed(dishaim::SlantRangeKm(site.lon_east, site.lat, sat_east), 1) +
             " km\n";
      return Deliver(out) ? kExitAnswered : kExitRefused;
    }
    case Verdict::kBeyondCoverage:
      out += std::string(dishaim::StatusMessage(d.verdict)) + "\n";
      return Deliver(out) ? kExitBeyondCoverage : kExitRefused;
    case Verdict::kRefused:
      break;
  }
  if (!Deliver(out)) return kExitRefused;
  return Refused(d, args);
}

int RunSingle(const std::vector<Argument>& args, const Day& day, const MotorQuestion* motor) {
  std::string error;
  std::optional<Coordinate> c[3];
  for (std::size_t i = 0; i < 3; ++i) {
    c[i] = ReadCoordinate(args[i], error);
    if (!c[i]) return UsageError(error);
  }
  const TypedFields fields{c[0]->number, c[0]->negative_side, c[1]->number,
                           c[1]->negative_side, c[2]->number, !c[2]->negative_side};
  const double sat_east = c[0]->negative_side ? -c[0]->number.value : c[0]->number.value;
  return Answer(fields, SiteOf(*c[1], *c[2]), sat_east, day, args, motor);
}

// The catalogue, from --catalogue, $DISHAIM_CATALOGUE or Debian's folder;
// nullopt (said why) when there is none or no table in it could be read.
// Skipped tables are warned about, their names made printable.
std::optional<dishaim::Catalogue> OpenCatalogue(std::optional<std::string_view> chosen) {
  std::string folder(dishaim::kDefaultCatalogueDir);
  if (chosen) {
    folder = std::string(*chosen);
  } else if (const char* env = std::getenv("DISHAIM_CATALOGUE"); env && *env) {
    folder = env;
  }
  dishaim::Catalogue catalogue = dishaim::LoadCatalogue(folder);
  for (const std::string& warning : catalogue.warnings) {
    Write(stderr, "dishaim-cli: catalogue: " + dishaim::EscapeControls(warning) + "\n");
  }
  switch (catalogue.status) {
    case dishaim::CatalogueStatus::kRead:
      return catalogue;
    case dishaim::CatalogueStatus::kMissing:
      Write(stderr, "dishaim-cli: no satellite catalogue in " + Quoted(folder) +
                        "; install Debian's tuning tables (apt install dtv-scan-tables), or name "
                        "a folder of them with --catalogue DIR\n");
      return std::nullopt;
    case dishaim::CatalogueStatus::kNoUsableTable:
      Write(stderr, "dishaim-cli: no tuning table could be read in " + Quoted(folder) +
                        (catalogue.warnings.empty() ? ": the folder is empty\n"
                                                    : ": every file in it was skipped\n"));
      return std::nullopt;
  }
  return std::nullopt;
}

// "Astra (19.2E), Astra (23.5E)": satellites as a person tells them apart.
std::string NameList(const std::vector<const dishaim::Satellite*>& satellites) {
  std::string list;
  for (const dishaim::Satellite* s : satellites) {
    list += (list.empty() ? "" : ", ") + dishaim::EscapeControls(s->name) + " (" +
            dishaim::FormatLongitude(s->lon_count) + ")";
  }
  return list;
}

int RunSat(std::string_view name, const std::vector<Argument>& args, const Day& day,
           std::optional<std::string_view> folder, const MotorQuestion* motor) {
  const std::optional<SiteArgs> read = ReadSite(args);
  if (!read) return kExitUsage;
  const auto& [lon, lat] = *read;
  const std::optional<dishaim::Catalogue> catalogue = OpenCatalogue(folder);
  if (!catalogue) return kExitRefused;
  const std::vector<const dishaim::Satellite*> found =
      dishaim::FindSatellites(catalogue->satellites, name);
  if (found.empty()) {
    const std::vector<const dishaim::Satellite*> close =
        dishaim::CloseNames(catalogue->satellites, name);
    return UsageError("--sat " + Quoted(name) + ": no satellite of that name in the catalogue" +
                      (close.empty() ? "" : "; did you mean " + NameList(close) + "?"));
  }
  if (found.size() > 1) {
    const dishaim::Satellite& first = *found.front();
    return UsageError("--sat " + Quoted(name) + ": fits several satellites: " + NameList(found) +
                      "; add the longitude, as in \"" + dishaim::EscapeControls(first.name) + " " +
                      dishaim::FormatLongitude(first.lon_count) + "\"");
  }
  const dishaim::Satellite& sat = *found.front();
  const std::int64_t count = sat.lon_count < 0 ? -sat.lon_count : sat.lon_count;
  // The longitude as a person would type it from the catalogue's name.
  const TypedNumber sat_lon{false, static_cast<double>(count) / dishaim::Fixed4::kScale};
  const TypedFields fields{sat_lon, sat.lon_count < 0, lon.number, lon.negative_side,
                           lat.number, !lat.negative_side};
  std::string out = "衛星 " + dishaim::EscapeControls(sat.name) + " " +
                    dishaim::FormatLongitude(sat.lon_count) + "\n";
  return Answer(fields, SiteOf(lon, lat), sat.lon_east, day, args, motor, std::move(out));
}

int RunChart(std::string_view file, const std::vector<Argument>& args, const Day& day,
             std::optional<std::string_view> size_text, std::optional<std::string_view> folder) {
#ifdef DISHAIM_WITH_CHART
  using dishaim::cli::ChartFailure;
  using dishaim::cli::ChartOutcome;
  // What stopped the chart, said, and its exit status: the one place a
  // failure's kind becomes a status.
  const auto failed = [&](const ChartOutcome& outcome) {
    const std::string where = "dishaim-cli: --chart " + Quoted(file) + ": ";
    switch (outcome.failure) {
      case ChartFailure::kNone:
        return kExitAnswered;
      case ChartFailure::kUnknownKind:
        return UsageError("--chart " + Quoted(file) + ": " + outcome.message);
      case ChartFailure::kRefused:
        Write(stderr, "dishaim-cli: " + std::string(dishaim::text::kStatusRefused) + " (" +
                          outcome.message + ")\n");
        return kExitRefused;
      case ChartFailure::kNothingInSight:
        Write(stderr, "dishaim-cli: " + std::string(dishaim::text::kStatusBeyondCoverage) + " (" +
                          outcome.message + ")\n");
        return kExitBeyondCoverage;
      case ChartFailure::kNoMemory:
        Write(stderr, where + outcome.message + "\n");
        return kExitRefused;
      case ChartFailure::kNotWritten:
        Write(stderr, where + "cannot write: " + outcome.message + "\n");
        return kExitRefused;
    }
    return kExitRefused;
  };
  // The kind of file is checked first: it is the same mistake at any site.
  if (!dishaim::cli::ChartFormatOf(file)) {
    return failed({ChartFailure::kUnknownKind, "the file must end in .png or .svg", {}});
  }
#endif
  int width = 960, height = 540;
  if (size_text) {
    const std::string text(*size_text);
    const std::size_t x = text.find('x');
    const auto whole = [](std::string_view digits, int& value) {
      if (digits.empty() || digits.size() > 5) return false;
      value = 0;
      for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
      }
      return true;
    };
    if (x == std::string::npos || !whole(std::string_view(text).substr(0, x), width) ||
        !whole(std::string_view(text).substr(x + 1), height) || width < 200 || height < 150 ||
        width > 8000 || height > 8000) {
      return UsageError("--size " + Quoted(text) + ": write WIDTHxHEIGHT, from 200x150 to 8000x8000");
    }
  }
  const std::optional<SiteArgs> read = ReadSite(args);
  if (!read) return kExitUsage;
  const auto& [lon, lat] = *read;
#ifdef DISHAIM_WITH_CHART
  // The catalogue as --list reads it: the same folder, warnings and refusal.
  const std::optional<dishaim::Catalogue> catalogue = OpenCatalogue(folder);
  if (!catalogue) return kExitRefused;
  if (lon.number.empty || lat.number.empty) {
    Display refused;
    refused.refusal = dishaim::Refusal::kEmpty;
    refused.refused_field = lon.number.empty ? dishaim::Field::kSiteLon : dishaim::Field::kSiteLat;
    return Refused(refused, args);
  }
  const ChartOutcome outcome = dishaim::cli::WriteChartFile(
      std::string(file), catalogue->satellites, lon.number.value, lon.negative_side,
      lat.number.value, !lat.negative_side, day.year, day.month, day.day, width, height);
  // Said whenever a chart was drawn with the declination, as --list says it.
  if (outcome.failure != ChartFailure::kRefused &&
      outcome.failure != ChartFailure::kNothingInSight) {
    NoteExtrapolation(outcome.declination);
  }
  return failed(outcome);
#else
  (void)file;
  (void)day;
  (void)folder;
  (void)lon;
  (void)lat;
  Write(stderr, "dishaim-cli: --chart needs the program built with Qt (DISHAIM_BUILD_GUI)\n");
  return kExitUsage;
#endif
}

int RunList(const std::vector<Argument>& args, const Day& day,
            std::optional<std::string_view> folder) {
  const std::optional<SiteArgs> read = ReadSite(args);
  if (!read) return kExitUsage;
  const auto& [lon, lat] = *read;
  const std::optional<dishaim::Catalogue> catalogue = OpenCatalogue(folder);
  if (!catalogue) return kExitRefused;
  const Site site = SiteOf(lon, lat);

  struct Row {
    double offset;
    const dishaim::Satellite* sat;
    Display shown;
  };
  std::vector<Row> rows;
  for (const dishaim::Satellite& sat : catalogue->satellites) {
    const std::int64_t count = sat.lon_count < 0 ? -sat.lon_count : sat.lon_count;
    const TypedFields fields{{false, static_cast<double>(count) / dishaim::Fixed4::kScale},
                             sat.lon_count < 0, lon.number, lon.negative_side, lat.number,
                             !lat.negative_side};
    Display d = dishaim::Calculate(fields);
    if (d.verdict == Verdict::kRefused && d.refusal != dishaim::Refusal::kAnglesNotFinite) {
      return Refused(d, args);
    }
    if (d.verdict != Verdict::kComputed) continue;
    rows.push_back({dishaim::LongitudeOffsetDeg(sat.lon_east, site.lon_east), &sat, std::move(d)});
  }
  if (rows.empty()) {
    std::string out = std::string(dishaim::text::kStatusBeyondCoverage) + "\n";
    return Deliver(out) ? kExitBeyondCoverage : kExitRefused;
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.offset < b.offset; });
  const dishaim::Declination declination =
      dishaim::MagneticDeclination(site.lat, site.lon_east, 0, day.DecimalYear());
  NoteExtrapolation(declination);
  std::string out = "衛星\t經度\t方位角\t仰角\t極化角\t磁方位角\t頻段與極化\t馬達角\n";
  for (const Row& row : rows) {
    const Aiming aim = AimAt(site, row.sat->lon_east, row.shown.azimuth_degrees, declination.degrees);
    out += dishaim::EscapeControls(row.sat->name) + "\t" + dishaim::FormatLongitude(row.sat->lon_count) + "\t" +
           row.shown.azimuth + "\t" + row.shown.elevation + "\t" + Signed2(aim.skew) + "\t" +
           Fixed(aim.bearing, 2) + "\t" + dishaim::DescribeBands(*row.sat) + "\t" +
           dishaim::FormatMotorAngle(
               dishaim::MotorAngleDeg(site.lon_east, site.lat, row.sat->lon_east)) +
           "\n";
  }
  return Deliver(out) ? kExitAnswered : kExitRefused;
}

// Reads standard input as it arrives: what a read returns, never waiting
// for a full buffer. 0 at the end; -1 on an error.
long ReadInput(char* buffer, std::size_t size) {
#ifdef _WIN32
  return _read(_fileno(stdin), buffer, static_cast<unsigned>(size));
#else
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, size);
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
#endif
}

int RunBatch() {
#ifdef _WIN32
  // Bytes in and out exactly: no CR LF translation.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::string out;
  dishaim::cli::BatchProcessor batch(out);
  std::vector<char> buffer(kChunk);
  for (;;) {
    const long n = ReadInput(buffer.data(), buffer.size());
    if (n < 0) {
      if (!Deliver(out)) return kExitRefused;
      Write(stderr, "dishaim-cli: error reading standard input\n");
      return kExitRefused;
    }
    if (n == 0) break;
    batch.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    // A short read means the input paused: answer what has arrived, so a
    // script that writes one line and waits gets its answer.
    const bool paused = static_cast<std::size_t>(n) < buffer.size();
    if ((paused || out.size() >= kChunk) && !Deliver(out)) return kExitRefused;
  }
  batch.Finish();
  if (!Deliver(out)) return kExitRefused;
  return batch.any_malformed() ? kExitRefused : kExitAnswered;
}

// A step: a plain number (blanks around it and a sign allowed) that is a
// multiple of 0.0001 from 0.0001 to 360, as a count of ten-thousandths.
std::optional<std::int64_t> ParseStep(std::string_view text, std::string& error) {
  std::string plain;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') plain += c;
  }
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
  if (whole && i < plain.size() && Lower(plain[i]) == 'e') {
    ++i;
    if (i < plain.size() && (plain[i] == '+' || plain[i] == '-')) ++i;
    whole = digits() > 0;
  }
  if (!whole || i != plain.size()) {
    error = "--step " + Quoted(text) + ": not a number";
    return std::nullopt;
  }
  const double value = dishaim::ParseLeadingNumber(plain);
  if (!(value >= 0.0001 && value <= 360)) {
    error = "--step " + Quoted(text) + ": must be from 0.0001 to 360";
    return std::nullopt;
  }
  const std::optional<dishaim::Fixed4> step = dishaim::ToFixed4(value);
  if (!step || static_cast<double>(step->count) / dishaim::Fixed4::kScale != value) {
    error = "--step " + Quoted(text) + ": must be a multiple of 0.0001";
    return std::nullopt;
  }
  return step->count;
}

// A motor's travel either way: a plain number of degrees above 0, at most 180.
std::optional<double> ParseLimit(std::string_view text, std::string& error) {
  const std::string_view plain = TrimTrailingBlanks(text);
  double value = NAN;
  // from_chars reads the C locale's digits whatever the user's locale is.
  const auto [end, failed] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (failed != std::errc{} || end != plain.data() + plain.size() || !(value > 0 && value <= 180)) {
    error = "--limit " + Quoted(text) + ": write the motor's travel either way, more than 0 "
            "and at most 180 degrees";
    return std::nullopt;
  }
  return value;
}

// A longitude on the grid, as typed: "0", or a magnitude and E or W.
void AppendLongitude(std::string& out, std::int64_t east_count) {
  constexpr std::int64_t kHalfTurn = 180 * dishaim::Fixed4::kScale;
  constexpr std::int64_t kFullTurn = 2 * kHalfTurn;
  const bool west = east_count > kHalfTurn;
  const std::int64_t magnitude = west ? kFullTurn - east_count : east_count;
  char text[dishaim::kMaxFixed4Chars];
  out.append(text, dishaim::WriteFixed4(text, dishaim::Fixed4{magnitude}));
  if (magnitude != 0) out += west ? 'W' : 'E';
}

int RunArc(const std::vector<Argument>& args, std::int64_t step, const Day& day) {
  const std::optional<SiteArgs> read = ReadSite(args);
  if (!read) return kExitUsage;
  const auto& [lon, lat] = *read;

  constexpr std::int64_t kScale = dishaim::Fixed4::kScale;
  constexpr std::int64_t kHalfTurn = 180 * kScale;
  constexpr std::int64_t kFullTurn = 2 * kHalfTurn;
  // The site as an East longitude in [0, 360) degrees, and the grid's
  // anchor: the whole degree nearest it, so the first longitude listed is
  // inside the visible arc whatever the step, and whole steps give whole
  // degrees.
  double site_east = std::isfinite(lon.number.value) ? lon.number.value : 0;
  if (lon.negative_side) site_east = -site_east;
  site_east = std::fmod(site_east, 360.0);
  if (site_east < 0) site_east += 360.0;
  const auto anchor_degree = static_cast<std::int64_t>(std::floor(site_east + 0.5)) % 360;
  const std::int64_t anchor = anchor_degree * kScale;
  // The anchor's offset from the site, within half a degree.
  const auto site_count = static_cast<std::int64_t>(std::llround(site_east * kScale));
  std::int64_t offset = anchor - site_count;
  if (offset > kHalfTurn) offset -= kFullTurn;
  if (offset <= -kHalfTurn) offset += kFullTurn;
  // Steps j with the longitude anchor + j step at most half a turn either
  // side of the site, West first: across the sky from the west horizon.
  const std::int64_t first = -((kHalfTurn + offset - 1) / step);
  const std::int64_t last = (kHalfTurn - offset) / step;

  const Site site = SiteOf(lon, lat);
  const dishaim::Declination declination =
      dishaim::MagneticDeclination(site.lat, site.lon_east, 0, day.DecimalYear());
  std::string out = "衛星經度\t方位角\t仰角\t極化角\t磁方位角\n";
  bool listed = false;
  bool refused = false;
  for (std::int64_t j = first; j <= last; ++j) {
    std::int64_t east = (anchor + j * step) % kFullTurn;
    if (east < 0) east += kFullTurn;
    const bool west = east > kHalfTurn;
    // Each longitude is the double a person typing it would give.
    const double magnitude = static_cast<double>(west ? kFullTurn - east : east) / kScale;
    const Display d = dishaim::Calculate(TypedFields{{false, magnitude}, west, lon.number,
                                                     lon.negative_side, lat.number,
                                                     !lat.negative_side});
    if (d.verdict == Verdict::kBeyondCoverage) continue;
    if (d.verdict == Verdict::kRefused) {
      // The site itself is refused: say so once, for every longitude alike.
      if (d.refusal != dishaim::Refusal::kAnglesNotFinite) return Refused(d, args);
      // One longitude cannot be shown: never dropped without a word.
      std::string where;
      AppendLongitude(where, east);
      if (!Deliver(out)) return kExitRefused;
      Refused(d, args, where);
      refused = true;
      continue;
    }
    if (!listed) NoteExtrapolation(declination);
    listed = true;
    const Aiming aim = AimAt(site, west ? -magnitude : magnitude, d.azimuth_degrees,
                             declination.degrees);
    AppendLongitude(out, east);
    out.append("\t").append(d.azimuth).append("\t").append(d.elevation);
    out.append("\t").append(Signed2(aim.skew)).append("\t").append(Fixed(aim.bearing, 2));
    out.append("\n");
    if (out.size() >= kChunk && !Deliver(out)) return kExitRefused;
  }
  if (!listed && !refused) {
    out = std::string(dishaim::text::kStatusBeyondCoverage) + "\n";
    return Deliver(out) ? kExitBeyondCoverage : kExitRefused;
  }
  if (!Deliver(out)) return kExitRefused;
  return refused ? kExitRefused : kExitAnswered;
}

int Run(int argc, char** argv) {
  std::vector<std::string_view> positional;
  bool batch = false;
  bool arc = false;
  bool list = false;
  bool motor = false;
  std::optional<std::string_view> sat_name;
  std::optional<std::string_view> limit_text;
  std::optional<std::string_view> step_text;
  std::optional<std::string_view> date_text;
  std::optional<std::string_view> catalogue;
  std::optional<std::string_view> chart_file;
  std::optional<std::string_view> size_text;
  bool options_done = false;
  // An option's value, from "--opt VALUE" or "--opt=VALUE".
  const auto value_of = [&](int& i, std::string_view arg, std::string_view option,
                            std::optional<std::string_view>& into) {
    if (arg == option) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
    } else {
      into = arg.substr(option.size() + 1);
    }
    return true;
  };
  const auto is_option = [](std::string_view arg, std::string_view option) {
    return arg == option ||
           (arg.size() > option.size() && arg.substr(0, option.size()) == option &&
            arg[option.size()] == '=');
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // "-25" is a value (25S), not an option.
    const bool looks_like_option =
        !options_done && arg.size() > 1 && arg[0] == '-' && (arg[1] == '-' || arg == "-h");
    if (!looks_like_option) {
      positional.push_back(arg);
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "--help" || arg == "-h") {
      Write(stdout, kUsage);
      Write(stdout, "\n");
      Write(stdout, kHelp);
      return kExitAnswered;
    } else if (arg == "--version") {
      Write(stdout, std::string("dishaim-cli ") + dishaim::kVersionText + "\n");
      return kExitAnswered;
    } else if (arg == "--batch") {
      batch = true;
    } else if (arg == "--arc") {
      arc = true;
    } else if (arg == "--list") {
      list = true;
    } else if (arg == "--motor") {
      motor = true;
    } else if (is_option(arg, "--limit")) {
      if (!value_of(i, arg, "--limit", limit_text)) return UsageError("--limit needs degrees");
    } else if (is_option(arg, "--sat")) {
      if (!value_of(i, arg, "--sat", sat_name)) return UsageError("--sat needs a satellite name");
    } else if (is_option(arg, "--step")) {
      if (!value_of(i, arg, "--step", step_text)) return UsageError("--step needs a value");
    } else if (is_option(arg, "--date")) {
      if (!value_of(i, arg, "--date", date_text)) return UsageError("--date needs a day, YYYY-MM-DD");
    } else if (is_option(arg, "--chart")) {
      if (!value_of(i, arg, "--chart", chart_file)) return UsageError("--chart needs a file");
    } else if (is_option(arg, "--size")) {
      if (!value_of(i, arg, "--size", size_text)) return UsageError("--size needs WIDTHxHEIGHT");
    } else if (is_option(arg, "--catalogue")) {
      if (!value_of(i, arg, "--catalogue", catalogue)) return UsageError("--catalogue needs a folder");
    } else {
      return UsageError("unknown option " + Quoted(arg));
    }
  }

  const int modes = int{batch} + int{arc} + int{list} + int{sat_name.has_value()} +
                    int{chart_file.has_value()};
  if (modes > 1) return UsageError("--batch, --arc, --list, --sat and --chart go one at a time");
  if (size_text && !chart_file) return UsageError("--size goes with --chart");
  if (step_text && !arc) return UsageError("--step goes with --arc");
  if (motor && (batch || arc || list || chart_file)) {
    return UsageError("--motor goes with SAT SITE_LON SITE_LAT or --sat NAME");
  }
  if (limit_text && !motor) return UsageError("--limit goes with --motor");
  MotorQuestion motor_question;
  if (limit_text) {
    std::string error;
    const std::optional<double> limit = ParseLimit(*limit_text, error);
    if (!limit) return UsageError(error);
    motor_question.limit = *limit;
  }
  const MotorQuestion* asked_motor = motor ? &motor_question : nullptr;
  if (catalogue && !list && !sat_name && !chart_file) {
    return UsageError("--catalogue goes with --list, --sat or --chart");
  }
  if (batch) {
    if (date_text) return UsageError("--date does not go with --batch");
    if (!positional.empty()) return UsageError("--batch takes no value: " + Quoted(positional[0]));
    return RunBatch();
  }

  Day day = Today();
  if (date_text) {
    std::string error;
    const std::optional<Day> parsed = ParseDay(*date_text, error);
    if (!parsed) return UsageError(error);
    day = *parsed;
  }
  const std::vector<Argument> site = {
      {"SITE_LON", positional.size() > 0 ? positional[0] : "", 'e', 'w'},
      {"SITE_LAT", positional.size() > 1 ? positional[1] : "", 'n', 's'}};
  if (arc || list || sat_name || chart_file) {
    const char* mode = arc ? "--arc" : list ? "--list" : sat_name ? "--sat NAME" : "--chart FILE";
    if (positional.size() < 2) return UsageError(std::string(mode) + " needs SITE_LON and SITE_LAT");
    if (positional.size() > 2) return UsageError("unexpected argument " + Quoted(positional[2]));
  }
  if (arc) {
    std::int64_t step = dishaim::Fixed4::kScale;
    if (step_text) {
      std::string error;
      const std::optional<std::int64_t> parsed = ParseStep(*step_text, error);
      if (!parsed) return UsageError(error);
      step = *parsed;
    }
    return RunArc(site, step, day);
  }
  if (list) return RunList(site, day, catalogue);
  if (chart_file) return RunChart(*chart_file, site, day, size_text, catalogue);
  if (sat_name) return RunSat(*sat_name, site, day, catalogue, asked_motor);
  if (positional.empty()) return UsageError("no values given");
  if (positional.size() < 3) return UsageError("expected SAT SITE_LON SITE_LAT");
  if (positional.size() > 3) return UsageError("unexpected argument " + Quoted(positional[3]));
  return RunSingle({{"SAT", positional[0], 'e', 'w'},
                    {"SITE_LON", positional[1], 'e', 'w'},
                    {"SITE_LAT", positional[2], 'n', 's'}},
                   day, asked_motor);
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Run(argc, argv);
  // Output that could not be written is a failure, not a quiet success.
  if (OutputFailed()) return status == kExitUsage ? kExitUsage : kExitRefused;
  return status;
}
