#include "horizonmask.h"

#include <algorithm>
#include <cmath>

#include "dishaim/geometry.h"

namespace dishaim::sky {

double HorizonMask::HeightAt(double azimuth) const {
  if (!std::isfinite(azimuth)) return 0;
  const double a = WrapDegrees360(azimuth);
  const int below = static_cast<int>(std::floor(a));
  const double t = a - below;
  return heights_[Index(below)] * (1 - t) + heights_[Index(below + 1)] * t;
}

void HorizonMask::BeginStroke() {
  undo_.push_back(heights_);
  if (undo_.size() > kUndoLimit) undo_.erase(undo_.begin());
}

void HorizonMask::DrawSegment(double azimuth0, double elevation0, double azimuth1,
                              double elevation1) {
  if (!std::isfinite(azimuth0) || !std::isfinite(azimuth1) || !std::isfinite(elevation0) ||
      !std::isfinite(elevation1)) {
    return;
  }
  elevation0 = std::clamp(elevation0, 0.0, 90.0);
  elevation1 = std::clamp(elevation1, 0.0, 90.0);
  // The shorter way round from the first azimuth to the second.
  const double span = LongitudeOffsetDeg(azimuth1, azimuth0);
  const int first = static_cast<int>(std::lround(WrapDegrees360(azimuth0)));
  const int steps = static_cast<int>(std::lround(std::fabs(span)));
  const int direction = span < 0 ? -1 : 1;
  for (int k = 0; k <= steps; ++k) {
    const double t = steps == 0 ? 1 : static_cast<double>(k) / steps;
    heights_[Index(first + direction * k)] = elevation0 + (elevation1 - elevation0) * t;
  }
}

void HorizonMask::Clear() {
  BeginStroke();
  heights_.fill(0);
}

bool HorizonMask::Undo() {
  if (undo_.empty()) return false;
  heights_ = undo_.back();
  undo_.pop_back();
  return true;
}

bool HorizonMask::IsEmpty() const {
  return std::all_of(heights_.begin(), heights_.end(), [](double h) { return h == 0; });
}

std::vector<double> HorizonMask::Heights() const {
  return std::vector<double>(heights_.begin(), heights_.end());
}

bool HorizonMask::SetHeights(const std::vector<double>& heights) {
  if (heights.size() != kDegrees) return false;
  for (const double h : heights) {
    if (!(h >= 0 && h <= 90)) return false;
  }
  std::copy(heights.begin(), heights.end(), heights_.begin());
  return true;
}

std::vector<HorizonRun> HorizonMask::Runs() const {
  std::vector<HorizonRun> runs;
  // Begin where a run begins, so that none is cut at north.
  const auto group = [this](int degree) { return std::ceil(heights_[static_cast<std::size_t>(Index(degree))]); };
  int start = 0;
  while (start < kDegrees && group(start - 1) == group(start)) ++start;
  if (start == kDegrees) start = 0;
  for (int k = 0; k < kDegrees; ++k) {
    const int degree = Index(start + k);
    const double h = heights_[static_cast<std::size_t>(degree)];
    if (h == 0) continue;
    if (!runs.empty() && runs.back().to == Index(degree - 1) && std::ceil(runs.back().height) == std::ceil(h)) {
      runs.back().to = degree;
      runs.back().height = std::max(runs.back().height, h);
    } else {
      runs.push_back(HorizonRun{degree, degree, h});
    }
  }
  for (HorizonRun& run : runs) run.height = std::min(std::ceil(run.height * 10) / 10, 90.0);
  return runs;
}

bool HorizonMask::SetRuns(const std::vector<HorizonRun>& runs) {
  for (const HorizonRun& run : runs) {
    if (run.from < 0 || run.from >= kDegrees || run.to < 0 || run.to >= kDegrees ||
        !(run.height >= 0 && run.height <= 90)) {
      return false;
    }
  }
  BeginStroke();
  heights_.fill(0);
  for (const HorizonRun& run : runs) {
    for (int degree = run.from;; degree = Index(degree + 1)) {
      heights_[static_cast<std::size_t>(degree)] = run.height;
      if (degree == run.to) break;
    }
  }
  return true;
}

}  // namespace dishaim::sky
