// dishaim-cli: the calculator's answers for scripts and terminals.
//
// Exit status: 0 angles shown; 1 refused (an empty value, or a number too
// large for a double) or, with --batch, a malformed line, or output that
// could not be written; 2 usage error; 3 beyond coverage.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "batch.h"
#include "dishaim/calculation.h"
#include "dishaim/version.h"

namespace {

using dishaim::Display;
using dishaim::Verdict;

constexpr int kExitComputed = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
constexpr int kExitBeyondCoverage = 3;

constexpr std::string_view kUsage =
    "usage: dishaim-cli SAT SITE_LON SITE_LAT\n"
    "       dishaim-cli --arc SITE_LON SITE_LAT [--step DEG]\n"
    "       dishaim-cli --batch\n"
    "       dishaim-cli --help | --version\n";

constexpr std::string_view kHelp =
    "Antenna azimuth and elevation for a geostationary satellite, as the\n"
    "dishaim window computes them.\n"
    "\n"
    "  SAT SITE_LON SITE_LAT\n"
    "      Satellite longitude, dish longitude and dish latitude, each read as\n"
    "      the window reads it (the number the text begins with). Longitudes\n"
    "      may end in E or W, the latitude in N or S (either case); East and\n"
    "      North when absent. Prints the azimuth (方位角) and elevation (仰角).\n"
    "  --arc SITE_LON SITE_LAT [--step DEG]\n"
    "      Lists the satellite longitudes the dish can see, West to East, one\n"
    "      per DEG degrees (default 1, from 0.0001 to 360): longitude, azimuth\n"
    "      and elevation, separated by TABs, after a header line.\n"
    "  --batch\n"
    "      Reads lines of six TAB-separated fields from standard input\n"
    "      (SAT, E|W, SITE_LON, E|W, SITE_LAT, N|S) and writes for each a line\n"
    "      of azimuth, elevation and status message, as the window shows them.\n"
    "      A malformed line gets a line beginning \"error:\".\n"
    "\n"
    "Exit status: 0 angles shown; 1 refused (empty value, number too large,\n"
    "a malformed --batch line, or output not written); 2 usage error;\n"
    "3 beyond coverage.\n";

void Write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

int UsageError(std::string_view what) {
  Write(stderr, "dishaim-cli: ");
  Write(stderr, what);
  Write(stderr, "\n");
  Write(stderr, kUsage);
  return kExitUsage;
}

// A value with its optional hemisphere letter taken off the end.
struct Coordinate {
  std::string_view text;
  bool negative_side = false;  // West, or South
};

Coordinate SplitHemisphere(std::string_view arg, char positive, char negative) {
  // Either case: setting the 0x20 bit lower-cases an ASCII letter and maps
  // no other byte onto one.
  const auto lower = [](char c) { return static_cast<char>(c | 0x20); };
  if (!arg.empty()) {
    const char last = lower(arg.back());
    if (last == lower(positive)) return {arg.substr(0, arg.size() - 1), false};
    if (last == lower(negative)) return {arg.substr(0, arg.size() - 1), true};
  }
  return {arg, false};
}

int RunBatch() {
#ifdef _WIN32
  // Bytes in and out exactly: no CR LF translation.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::string out;
  dishaim::cli::BatchProcessor batch(out);
  std::vector<char> buffer(1 << 16);
  constexpr std::size_t kFlushAt = 1 << 16;
  for (;;) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), stdin);
    if (n > 0) batch.Feed(std::string_view(buffer.data(), n));
    if (out.size() >= kFlushAt) {
      Write(stdout, out);
      out.clear();
    }
    if (n < buffer.size()) {
      if (std::ferror(stdin)) {
        Write(stdout, out);
        Write(stderr, "dishaim-cli: error reading standard input\n");
        return kExitRefused;
      }
      if (std::feof(stdin)) break;
    }
  }
  batch.Finish();
  Write(stdout, out);
  return batch.any_malformed() ? kExitRefused : kExitComputed;
}

int RunSingle(std::string_view sat, std::string_view lon, std::string_view lat) {
  const Coordinate s = SplitHemisphere(sat, 'E', 'W');
  const Coordinate o = SplitHemisphere(lon, 'E', 'W');
  const Coordinate a = SplitHemisphere(lat, 'N', 'S');
  const Display d = dishaim::Calculate(dishaim::TypedFields{
      dishaim::TypedNumber::Read(s.text), s.negative_side, dishaim::TypedNumber::Read(o.text),
      o.negative_side, dishaim::TypedNumber::Read(a.text), !a.negative_side});
  switch (d.verdict) {
    case Verdict::kComputed:
      Write(stdout, "方位角 " + d.azimuth + "\n仰角 " + d.elevation + "\n");
      return kExitComputed;
    case Verdict::kBeyondCoverage:
      Write(stdout, std::string(dishaim::StatusMessage(d.verdict)) + "\n");
      return kExitBeyondCoverage;
    case Verdict::kRefused:
      break;
  }
  Write(stderr, std::string(dishaim::StatusMessage(d.verdict)) + "\n");
  return kExitRefused;
}

// A step must be a plain number; its ten-thousandths set the grid.
std::optional<std::int64_t> ParseStep(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  const std::optional<dishaim::Fixed4> step = dishaim::ToFixed4(value);
  constexpr std::int64_t kFullTurn = 360 * dishaim::Fixed4::kScale;
  if (!step || step->count < 1 || step->count > kFullTurn) return std::nullopt;
  return step->count;
}

int RunArc(std::string_view lon, std::string_view lat, std::int64_t step) {
  const Coordinate o = SplitHemisphere(lon, 'E', 'W');
  const Coordinate a = SplitHemisphere(lat, 'N', 'S');
  dishaim::LookAngleInput in;
  in.site_lon = dishaim::ParseLeadingNumber(o.text);
  in.site_west = o.negative_side;
  in.site_lat = dishaim::ParseLeadingNumber(a.text);
  in.site_north = !a.negative_side;
  // Refused as the window refuses: an empty value, or one past a double.
  if (o.text.empty() || a.text.empty() || !std::isfinite(in.site_lon) ||
      !std::isfinite(in.site_lat)) {
    Write(stderr, std::string(dishaim::text::kStatusRefused) + "\n");
    return kExitRefused;
  }

  // Satellite longitudes on a grid of ten-thousandths, over (180W, 180E];
  // each is the double a person typing that longitude would give.
  constexpr std::int64_t kHalfTurn = 180 * dishaim::Fixed4::kScale;
  std::string out = "衛星經度\t方位角\t仰角\n";
  bool any = false;
  for (std::int64_t k = -((kHalfTurn - 1) / step); k <= kHalfTurn / step; ++k) {
    const std::int64_t count = k * step;
    const std::int64_t magnitude = count < 0 ? -count : count;
    in.sat_lon = static_cast<double>(magnitude) / dishaim::Fixed4::kScale;
    in.sat_west = count < 0;
    // Beyond coverage, or (at a latitude whose sine underflows, due south)
    // an azimuth that cannot be shown: not listed.
    const Display d = dishaim::Calculate(dishaim::TypedFields{{false, in.sat_lon}, in.sat_west, {false, in.site_lon}, in.site_west, {false, in.site_lat}, in.site_north});
    if (d.verdict != Verdict::kComputed) continue;
    any = true;
    out += dishaim::FormatFixed4(dishaim::Fixed4{magnitude});
    if (count != 0) out += in.sat_west ? "W" : "E";
    out.append("\t").append(d.azimuth).append("\t").append(d.elevation).append("\n");
  }
  if (!any) {
    Write(stdout, std::string(dishaim::text::kStatusBeyondCoverage) + "\n");
    return kExitBeyondCoverage;
  }
  Write(stdout, out);
  return kExitComputed;
}

int Run(int argc, char** argv) {
  std::vector<std::string_view> positional;
  bool batch = false;
  bool arc = false;
  std::optional<std::string_view> step_text;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // "-25" is a value (a southern latitude typed with a minus), not an option.
    const bool looks_like_option =
        !options_done && arg.size() > 1 && arg[0] == '-' &&
        (arg[1] == '-' || arg == "-h");
    if (!looks_like_option) {
      positional.push_back(arg);
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "--help" || arg == "-h") {
      Write(stdout, kUsage);
      Write(stdout, "\n");
      Write(stdout, kHelp);
      return kExitComputed;
    } else if (arg == "--version") {
      Write(stdout, std::string("dishaim-cli ") + dishaim::kVersionText + "\n");
      return kExitComputed;
    } else if (arg == "--batch") {
      batch = true;
    } else if (arg == "--arc") {
      arc = true;
    } else if (arg == "--step") {
      if (i + 1 >= argc) return UsageError("--step needs a value");
      step_text = argv[++i];
    } else if (arg.substr(0, 7) == "--step=") {
      step_text = arg.substr(7);
    } else {
      return UsageError("unknown option " + std::string(arg));
    }
  }

  if (batch) {
    if (arc || step_text || !positional.empty()) {
      return UsageError("--batch takes no other arguments");
    }
    return RunBatch();
  }
  if (arc) {
    if (positional.size() != 2) return UsageError("--arc needs SITE_LON and SITE_LAT");
    std::int64_t step = dishaim::Fixed4::kScale;
    if (step_text) {
      const std::optional<std::int64_t> parsed = ParseStep(*step_text);
      if (!parsed) return UsageError("--step must be a number from 0.0001 to 360");
      step = *parsed;
    }
    return RunArc(positional[0], positional[1], step);
  }
  if (step_text) return UsageError("--step goes with --arc");
  if (positional.size() != 3) {
    return UsageError(positional.empty() ? "no values given"
                                         : "expected SAT SITE_LON SITE_LAT");
  }
  return RunSingle(positional[0], positional[1], positional[2]);
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Run(argc, argv);
  // Output that could not be written is a failure, not a quiet success.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Write(stderr, "dishaim-cli: error writing standard output\n");
    return status == kExitUsage ? kExitUsage : kExitRefused;
  }
  return status;
}
