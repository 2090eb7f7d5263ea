// dishaim-cli --chart: the sky chart to a PNG or SVG file.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dishaim/aiming.h"
#include "dishaim/ascii.h"
#include "dishaim/catalogue.h"
#include "dishaim/site.h"

namespace dishaim::cli {

enum class ChartFormat { kPng, kSvg };

// The kind of file by the extension of its name, in either case; nullopt
// for any other, which is the caller's mistake whatever the site.
inline std::optional<ChartFormat> ChartFormatOf(std::string_view path) {
#ifdef _WIN32
  const std::size_t slash = path.find_last_of("/\\");
#else
  const std::size_t slash = path.find_last_of('/');
#endif
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || name.size() - dot != 4) return std::nullopt;
  std::string suffix(name.substr(dot + 1));
  for (char& c : suffix) c = AsciiLower(c);
  if (suffix == "png") return ChartFormat::kPng;
  if (suffix == "svg") return ChartFormat::kSvg;
  return std::nullopt;
}

// What became of a chart: drawn and written, or what stopped it.
enum class ChartFailure {
  kNone,
  kNothingInSight,  // no part of the arc is above the horizon
  kNoMemory,        // the image could not be made
  kNotWritten,      // the file could not be written; any old one is untouched
};

struct ChartOutcome {
  ChartFailure failure = ChartFailure::kNone;
  bool polar = false;       // kNothingInSight: the site is beyond 81.3 degrees of latitude
  std::string message;      // the system's words, for kNoMemory and kNotWritten
  Declination declination;  // the compass scale's, once the chart is drawn
};

// Draws the chart for a site on a day, with the catalogue's satellites,
// into a file of width x height pixels.
ChartOutcome WriteChartFile(const std::string& path, const std::vector<Satellite>& satellites,
                            const Site& site, std::chrono::year_month_day day, int width,
                            int height);

}  // namespace dishaim::cli
