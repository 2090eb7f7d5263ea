// dishaim-cli --chart: the sky chart to a PNG or SVG file.
#pragma once

#include <string>

namespace dishaim::cli {

enum class ChartOutcome { kWritten, kRefused, kNothingInSight, kNotWritten };

// Draws the chart for a site (magnitudes and sides) on a day into a file of
// width x height pixels; `message` says what went wrong otherwise.
ChartOutcome WriteChartFile(const std::string& path, double lon, bool lon_west, double lat,
                            bool lat_north, int year, int month, int day, int width, int height,
                            std::string& message);

}  // namespace dishaim::cli
