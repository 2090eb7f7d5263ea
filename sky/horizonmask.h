// The obstructed horizon the user draws on the sky chart: a height for
// each whole degree of azimuth, with undo.
#pragma once

#include <array>
#include <vector>

namespace dishaim::sky {

// A stretch of the horizon at one height, as a person measures it with a
// compass and a clinometer: whole degrees of azimuth from `from` clockwise
// to `to`, both included (from 350 to 10 runs through north), and the
// height in degrees of elevation.
struct HorizonRun {
  int from = 0;
  int to = 0;
  double height = 0;
  friend bool operator==(const HorizonRun&, const HorizonRun&) = default;
};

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

  // The horizon as runs, clockwise from the first clear degree after a
  // clear one: neighbouring degrees whose heights round up to the same
  // whole degree are one run, at the highest of them rounded up to a tenth
  // of a degree, so that setting the runs never lowers the horizon. Clear
  // degrees are in none.
  std::vector<HorizonRun> Runs() const;
  // Replaces the horizon with runs, a later run over an earlier one, and
  // clear sky where none reaches, as one undoable step. A run with an end
  // outside 0 to 359 or a height that is not a number from 0 to 90 refuses
  // them all (false), changing nothing.
  bool SetRuns(const std::vector<HorizonRun>& runs);

 private:
  static int Index(int degree) { return ((degree % kDegrees) + kDegrees) % kDegrees; }

  std::array<double, kDegrees> heights_{};
  std::vector<std::array<double, kDegrees>> undo_;
  static constexpr std::size_t kUndoLimit = 100;
};

}  // namespace dishaim::sky
