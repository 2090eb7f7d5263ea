// The obstructed horizon the user draws on the sky chart: a height for
// each whole degree of azimuth, with undo.
#pragma once

#include <array>
#include <vector>

namespace dishaim::sky {

class HorizonMask {
 public:
  static constexpr int kDegrees = 360;

  // The height of the obstruction, degrees of elevation, at an azimuth
  // (any value; read between whole degrees by straight lines).
  double HeightAt(double azimuth) const;
  double HeightAtDegree(int degree) const { return heights_[Index(degree)]; }

  // Starts a stroke: what it changes is undone in one step.
  void BeginStroke();
  // Sets the heights along a dragged line from one point to the next
  // (azimuth, elevation in degrees, elevation clamped to 0..90), one whole
  // degree at a time, taking the shorter way round.
  void DrawSegment(double azimuth0, double elevation0, double azimuth1, double elevation1);
  // Lowers every height to 0, as one undoable step.
  void Clear();
  // Goes back one stroke or clear; false when there is nothing to undo.
  bool Undo();
  bool CanUndo() const { return !undo_.empty(); }
  bool IsEmpty() const;

  // As a list of 360 heights, and back; a list of another length, or with a
  // value that is not a number from 0 to 90, is refused (false).
  std::vector<double> Heights() const;
  bool SetHeights(const std::vector<double>& heights);

 private:
  static int Index(int degree) { return ((degree % kDegrees) + kDegrees) % kDegrees; }

  std::array<double, kDegrees> heights_{};
  std::vector<std::array<double, kDegrees>> undo_;
  static constexpr std::size_t kUndoLimit = 100;
};

}  // namespace dishaim::sky
