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

Display Calculate(const TypedFields& fields) {
  const TypedNumber* numbers[] = {&fields.sat_lon, &fields.site_lon, &fields.site_lat};
  for (int i = 0; i < 3; ++i) {
    const Field field = static_cast<Field>(i);
    if (numbers[i]->empty) return Display{Verdict::kRefused, {}, {}, Refusal::kEmpty, field};
    // An overflowing typed number is refused like an empty box rather than
    // reported beyond coverage or shown.
    if (!std::isfinite(numbers[i]->value)) {
      return Display{Verdict::kRefused, {}, {}, Refusal::kTooLarge, field};
    }
  }
  LookAngleInput in;
  in.sat_lon = fields.sat_lon.value;
  in.sat_west = fields.sat_west;
  in.site_lon = fields.site_lon.value;
  in.site_west = fields.site_west;
  in.site_lat = fields.site_lat.value;
  in.site_north = fields.site_north;
  const LookAngleResult result = ComputeLookAngles(in);
  if (!result.in_coverage) {
    return Display{Verdict::kBeyondCoverage, std::string(text::kAzimuthBeyondCoverage),
                   std::string(text::kElevationBeyondCoverage)};
  }
  std::optional<std::string> azimuth = FormatFixed4(result.azimuth);
  std::optional<std::string> elevation = FormatFixed4(result.elevation);
  if (!azimuth || !elevation) {
    return Display{Verdict::kRefused, {}, {}, Refusal::kAnglesNotFinite, Field::kNone};
  }
  Display shown{Verdict::kComputed, std::move(*azimuth), std::move(*elevation)};
  shown.azimuth_degrees = result.azimuth;
  shown.elevation_degrees = result.elevation;
  return shown;
}

}  // namespace dishaim
