#include "dishaim/calculation.h"

#include <cmath>

namespace dishaim {

std::string_view StatusMessage(Verdict verdict) {
  switch (verdict) {
    case Verdict::kRefused: return text::kStatusRefused;
    case Verdict::kBeyondCoverage: return text::kStatusBeyondCoverage;
    case Verdict::kComputed: return text::kStatusComputed;
  }
  return text::kStatusRefused;
}

Display PresentLookAngles(const LookAngleInput& in) {
  // An overflowing typed number ("1e999") is refused like an empty box
  // rather than reported beyond coverage or shown.
  if (!std::isfinite(in.sat_lon) || !std::isfinite(in.site_lon) ||
      !std::isfinite(in.site_lat)) {
    return Display{};
  }
  const LookAngleResult result = ComputeLookAngles(in);
  if (!result.in_coverage) {
    return Display{Verdict::kBeyondCoverage,
                   std::string(text::kAzimuthBeyondCoverage),
                   std::string(text::kElevationBeyondCoverage)};
  }
  // A latitude whose sine underflows, due south, makes the azimuth 0/0.
  std::optional<std::string> azimuth = FormatFixed4(result.azimuth);
  std::optional<std::string> elevation = FormatFixed4(result.elevation);
  if (!azimuth || !elevation) return Display{};
  return Display{Verdict::kComputed, std::move(*azimuth), std::move(*elevation)};
}

Display CalculateDisplay(std::string_view sat_lon_text, bool sat_west,
                         std::string_view site_lon_text, bool site_west,
                         std::string_view site_lat_text, bool site_north) {
  if (sat_lon_text.empty() || site_lon_text.empty() || site_lat_text.empty()) {
    return Display{};
  }
  LookAngleInput in;
  in.sat_lon = ParseLeadingNumber(sat_lon_text);
  in.sat_west = sat_west;
  in.site_lon = ParseLeadingNumber(site_lon_text);
  in.site_west = site_west;
  in.site_lat = ParseLeadingNumber(site_lat_text);
  in.site_north = site_north;
  return PresentLookAngles(in);
}

}  // namespace dishaim
