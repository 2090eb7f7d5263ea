#include "chartpainter.h"

#include "skywords.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPaintEngine>
#include <QPixmap>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <numbers>
#include <optional>
#include <thread>

#include "colours.h"
#include "dishaim/aiming.h"
#include "fonts.h"
#include "paintjob.h"

namespace dishaim::sky {

namespace {

using dishaim::ui::FontChoice;
using dishaim::ui::FontFor;

constexpr FontChoice kLabelFont{"新細明體", 8.25, false};
constexpr FontChoice kScaleFont{"新細明體", 8.25, false};
constexpr FontChoice kMessageFont{"新細明體", 12, true};
constexpr double kPointRadius = 3.5;
// Round a name's text: two names are then at least twice this apart.
constexpr double kNameMarginX = 3.5, kNameMarginY = 1;
// Room around the plot: above for the legend, left for elevations, below
// for the two compass rows.
constexpr double kLeftMargin = 34, kRightMargin = 10, kTopMargin = 20, kBottomMargin = 42;

const QColor kSky(255, 255, 236);
const QColor kGrid(200, 196, 186);
const QColor kMask(150, 120, 90, 170);
const QColor kInk(0, 0, 0);
const QColor kHiddenInk(140, 140, 140);
// Dark and solid, unlike the pale grid.
const QColor kLeader(40, 60, 120);
// A satellite a motor cannot turn to.
const QColor kUnreachable(200, 200, 200);
const QColor kSelected(200, 0, 0);
const QColor kSun(230, 140, 0);

// The smallest of `steps` at least `least` pixels apart at `perDegree`.
double ReadableStep(double perDegree, double least, std::initializer_list<double> steps) {
  double chosen = *std::prev(steps.end());
  for (const double step : steps) {
    if (step * perDegree >= least) {
      chosen = step;
      break;
    }
  }
  return chosen;
}

// The finer lines between numbered ones.
double MinorStep(double step) {
  if (step >= 15 && std::fmod(step, 3) == 0) return step / 3;
  if (step >= 2) return step / 2;
  return step;
}

SkyRect Kept(SkyRect r, const SkyRect& whole) {
  const double w = std::min(r.Width(), whole.Width()), h = std::min(r.Height(), whole.Height());
  r.left = std::clamp(r.left, whole.left, whole.right - w);
  r.right = r.left + w;
  r.bottom = std::clamp(r.bottom, whole.bottom, whole.top - h);
  r.top = r.bottom + h;
  return r;
}

}  // namespace

SkyRect FitArc(const SkyChart& chart) {
  if (chart.arc.empty()) return {};
  double half = 0, peak = 0;
  for (const QPointF& p : chart.arc) {
    half = std::max(half, std::fabs(LongitudeOffsetDeg(p.x(), chart.centre_azimuth)));
    peak = std::max(peak, p.y());
  }
  // Beside the arc's ends and above its peak, room for names on leaders.
  SkyRect r;
  r.right = std::min(180.0, half * 1.38 + 2);
  r.left = -r.right;
  // A strip below the horizon, for the names of the places low on the arc,
  // where the arc's ends crowd most.
  r.bottom = -(peak * 0.2 + 0.4);
  r.top = std::min(90.0, peak * 1.5 + 1);
  return r;
}

SkyRect Zoomed(const SkyRect& view, const SkyRect& whole, double factor, QPointF about) {
  if (!(factor > 0) || !std::isfinite(factor)) return view;
  const double w = std::clamp(view.Width() / factor, std::min(4.0, whole.Width()), whole.Width());
  const double h = std::clamp(view.Height() / factor, std::min(2.0, whole.Height()), whole.Height());
  // The point under the pointer stays where it is.
  const double fx = view.Width() > 0 ? (about.x() - view.left) / view.Width() : 0.5;
  const double fy = view.Height() > 0 ? (about.y() - view.bottom) / view.Height() : 0.5;
  SkyRect r;
  r.left = about.x() - fx * w;
  r.right = r.left + w;
  r.bottom = about.y() - fy * h;
  r.top = r.bottom + h;
  return Kept(r, whole);
}

SkyRect Panned(const SkyRect& view, const SkyRect& whole, double dx, double dy) {
  SkyRect r = view;
  r.left += dx;
  r.right += dx;
  r.bottom += dy;
  r.top += dy;
  return Kept(r, whole);
}

ChartGeometry::ChartGeometry(const QRectF& area, double centre_azimuth, const SkyRect& view)
    : plot_(area.adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin)),
      centre_(centre_azimuth),
      view_(view) {}

double ChartGeometry::Offset(double azimuth) const { return LongitudeOffsetDeg(azimuth, centre_); }

QPointF ChartGeometry::ToPixel(double azimuth, double elevation) const {
  const double x = plot_.left() + (Offset(azimuth) - view_.left) / view_.Width() * plot_.width();
  const double y = plot_.bottom() - (elevation - view_.bottom) / view_.Height() * plot_.height();
  return QPointF(x, y);
}

std::optional<QPointF> ChartGeometry::ToSky(const QPointF& pixel) const {
  if (!plot_.contains(pixel) || plot_.width() <= 0 || plot_.height() <= 0) return std::nullopt;
  return ToSkyClamped(pixel);
}

QPointF ChartGeometry::ToSkyClamped(const QPointF& pixel) const {
  if (plot_.width() <= 0 || plot_.height() <= 0) return QPointF(centre_, 0);
  const double x = std::clamp(pixel.x(), plot_.left(), plot_.right());
  const double y = std::clamp(pixel.y(), plot_.top(), plot_.bottom());
  const double offset = view_.left + (x - plot_.left()) / plot_.width() * view_.Width();
  const double azimuth = WrapDegrees360(centre_ + offset);
  const double elevation = view_.bottom + (plot_.bottom() - y) / plot_.height() * view_.Height();
  return QPointF(azimuth, elevation);
}

double ChartGeometry::ElevationStep() const {
  const double perDegree = view_.Height() > 0 ? plot_.height() / view_.Height() : 1;
  return ReadableStep(perDegree, 36, {1, 2, 5, 10, 15, 30});
}

double ChartGeometry::AzimuthStep() const {
  const double perDegree = view_.Width() > 0 ? plot_.width() / view_.Width() : 1;
  return ReadableStep(perDegree, 56, {1, 2, 5, 10, 15, 30, 45, 90});
}

QRectF PointRect(const QPointF& centre) {
  return QRectF(centre.x() - kPointRadius, centre.y() - kPointRadius, 2 * kPointRadius,
                2 * kPointRadius);
}

namespace {

// Whether two segments meet, touching included.
bool SegmentsMeet(QPointF p1, QPointF p2, QPointF q1, QPointF q2) {
  const auto side = [](QPointF a, QPointF b, QPointF c) {
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
  };
  const auto within = [](QPointF a, QPointF b, QPointF c) {
    return std::min(a.x(), b.x()) <= c.x() && c.x() <= std::max(a.x(), b.x()) &&
           std::min(a.y(), b.y()) <= c.y() && c.y() <= std::max(a.y(), b.y());
  };
  const double d1 = side(q1, q2, p1), d2 = side(q1, q2, p2);
  const double d3 = side(p1, p2, q1), d4 = side(p1, p2, q2);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
    return true;
  }
  return (d1 == 0 && within(q1, q2, p1)) || (d2 == 0 && within(q1, q2, p2)) ||
         (d3 == 0 && within(p1, p2, q1)) || (d4 == 0 && within(p1, p2, q2));
}

double DistanceToSegment(QPointF c, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double length2 = QPointF::dotProduct(ab, ab);
  const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(c - a, ab) / length2, 0.0, 1.0) : 0;
  const QPointF d = c - (a + t * ab);
  return std::sqrt(QPointF::dotProduct(d, d));
}

// Whether a segment passes through a rectangle (Liang and Barsky's clip).
bool SegmentHitsRect(QPointF a, QPointF b, const QRectF& r) {
  double t0 = 0, t1 = 1;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
    } else {
      const double t = q[k] / p[k];
      if (p[k] < 0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
      if (t0 > t1) return false;
    }
  }
  return true;
}

QRectF Box(QPointF a, QPointF b) { return QRectF(a, b).normalized(); }

// Items filed by the cells of a coarse grid their boxes touch, so that a
// candidate name is checked against its neighbours only.
class Grid {
 public:
  Grid(const QRectF& bounds, double cell) : bounds_(bounds), cell_(cell) {
    columns_ = std::clamp(static_cast<int>(std::ceil(std::max(bounds.width(), 1.0) / cell)), 1, 1000);
    rows_ = std::clamp(static_cast<int>(std::ceil(std::max(bounds.height(), 1.0) / cell)), 1, 1000);
    cells_.resize(static_cast<std::size_t>(columns_) * rows_);
  }

  void Add(int id, const QRectF& box) {
    if (static_cast<std::size_t>(id) >= seen_.size()) seen_.resize(static_cast<std::size_t>(id) + 1, 0);
    ForCells(box, [&](std::vector<int>& cell) {
      cell.push_back(id);
      return false;
    });
  }

  // Calls hit(id) once for each item near `box`, until one returns true.
  template <typename F>
  bool Any(const QRectF& box, F&& hit) {
    ++stamp_;
    return ForCells(box, [&](const std::vector<int>& cell) {
      for (const int id : cell) {
        if (seen_[static_cast<std::size_t>(id)] == stamp_) continue;
        seen_[static_cast<std::size_t>(id)] = stamp_;
        if (hit(id)) return true;
      }
      return false;
    });
  }

 private:
  // Calls f(cell) for each cell `r` touches until one returns true, and
  // says whether one did.
  template <typename F>
  bool ForCells(const QRectF& r, F&& f) {
    // Clamped as doubles first: a box far outside stays a valid index. From
    // 0 up, truncation is the floor, with no call to the library's.
    const auto index = [](double v, int n) {
      if (!(v > 0)) return 0;
      return v >= n - 1 ? n - 1 : static_cast<int>(v);
    };
    const int x0 = index((r.left() - bounds_.left()) / cell_, columns_);
    const int x1 = index((r.right() - bounds_.left()) / cell_, columns_);
    const int y0 = index((r.top() - bounds_.top()) / cell_, rows_);
    const int y1 = index((r.bottom() - bounds_.top()) / cell_, rows_);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (f(cells_[static_cast<std::size_t>(y) * columns_ + x])) return true;
      }
    }
    return false;
  }

  QRectF bounds_;
  double cell_;
  int columns_, rows_;
  std::vector<std::vector<int>> cells_;
  std::vector<unsigned> seen_;
  unsigned stamp_ = 0;
};

// Names left out that a second effort goes after.
constexpr std::ptrdiff_t kFewLeft = 6;

// A turned box: its centre, the text's direction `u`, the direction
// across it `v`, and half its length and breadth.
struct TurnedBox {
  QPointF c, u, v;
  double hu = 0, hv = 0;

  static TurnedBox Upright(const QRectF& r) {
    return {r.center(), QPointF(1, 0), QPointF(0, 1), r.width() / 2, r.height() / 2};
  }
  std::array<QPointF, 4> Corners() const {
    return {c - u * hu - v * hv, c + u * hu - v * hv, c + u * hu + v * hv, c - u * hu + v * hv};
  }
  QRectF Bounds() const {
    const double x = std::fabs(u.x()) * hu + std::fabs(v.x()) * hv;
    const double y = std::fabs(u.y()) * hu + std::fabs(v.y()) * hv;
    return QRectF(c.x() - x, c.y() - y, 2 * x, 2 * y);
  }
  // Half the box's extent along a unit direction.
  double Extent(QPointF d) const {
    return std::fabs(QPointF::dotProduct(d, u)) * hu + std::fabs(QPointF::dotProduct(d, v)) * hv;
  }
};

// Two turned boxes meet unless one of their four sides' directions
// separates them.
bool BoxesMeet(const TurnedBox& a, const TurnedBox& b) {
  for (const QPointF axis : {a.u, a.v, b.u, b.v}) {
    const double apart = std::fabs(QPointF::dotProduct(b.c - a.c, axis));
    if (apart > a.Extent(axis) + b.Extent(axis)) return false;
  }
  return true;
}

bool SegmentMeetsBox(QPointF a, QPointF b, const TurnedBox& box) {
  // In the box's own frame the box is upright.
  const auto local = [&](QPointF p) {
    const QPointF d = p - box.c;
    return QPointF(QPointF::dotProduct(d, box.u), QPointF::dotProduct(d, box.v));
  };
  return SegmentHitsRect(local(a), local(b), QRectF(-box.hu, -box.hv, 2 * box.hu, 2 * box.hv));
}

// `d` turned by `degrees`, clockwise on the screen.
QPointF Turned(QPointF d, double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return QPointF(d.x() * std::cos(a) - d.y() * std::sin(a), d.x() * std::sin(a) + d.y() * std::cos(a));
}

QPointF Unit(QPointF d) {
  const double length = std::hypot(d.x(), d.y());
  return length > 0 ? d / length : QPointF(0, -1);
}

PlaceNames MeasureNames(const SkyChart& chart, const QFontMetricsF& metrics) {
  PlaceNames names;
  names.breadth = metrics.height() + 2 * kNameMarginY;
  for (const SkyPlace& place : chart.places) {
    names.texts.push_back(PlaceName(chart, place));
    names.lengths.push_back(metrics.horizontalAdvance(names.texts.back()) + 2 * kNameMarginX);
  }
  return names;
}

// Names every place it can: first each in its turn along the arc, on
// alternate sides where places crowd, pushed apart along the arc just
// enough; then any left over wherever a free spot is found; then, where
// there is room, each name set upright beside its dot.
class Labeller {
 public:
  // How far apart names along the arc start, in breadths of a name, and how
  // far from the arc a name on a leader stands.
  struct Tuning {
    double spacing = 1;
    double led = 14;
    int first_side = 0;  // 0 out, 1 in
  };

  // Which spots round each place the plot's edge, the dots and (where
  // asked) the arc leave open. That never changes while names move, and is
  // the same for every tuning of one chart and size: whichever labeller
  // first comes to a spot works it out for all, also while they run at once
  // on other cores. Each answer is a pure function of the spot, so which
  // labeller finds it first never matters.
  enum class Openness : std::uint8_t { kUnknown, kOpen, kShut };
  class OpenSpots {
   public:
    explicit OpenSpots(std::size_t places) : spots_(AllSpots().size()), state_(2 * places * spots_) {}
    std::atomic<Openness>& At(int place, std::size_t spot, bool arc_free) {
      return state_[(2 * static_cast<std::size_t>(place) + (arc_free ? 1 : 0)) * spots_ + spot];
    }

   private:
    std::size_t spots_;
    std::vector<std::atomic<Openness>> state_;
  };

  // `names` and `open` outlive the labeller; `open` is for this chart and size.
  Labeller(const SkyChart& chart, const ChartGeometry& g, const PlaceNames& names, Tuning tuning, OpenSpots& open)
      : tuning_(tuning), plot_(g.plot()), breadth_(names.breadth), texts_(names.texts), lengths_(names.lengths),
        open_(open),
        dots_grid_(plot_, 24), names_grid_(plot_, 24), leaders_grid_(plot_, 24), arc_grid_(plot_, 24) {
    for (const SkyPlace& place : chart.places) {
      const SkySatellite& s = chart.satellites[place.first];
      dots_.push_back(g.ToPixel(s.azimuth, s.elevation));
    }
    for (int i = 0; i < static_cast<int>(dots_.size()); ++i) {
      if (plot_.contains(dots_[i])) dots_grid_.Add(i, PointRect(dots_[i]));
    }
    for (const QPointF& p : chart.arc) arc_.push_back(g.ToPixel(p.x(), p.y()));
    // The arc's line runs on past its ends, under the horizon, as far as
    // names along it may need.
    if (arc_.size() >= 2) {
      const QPointF west = Unit(arc_.front() - arc_[1]), east = Unit(arc_.back() - arc_[arc_.size() - 2]);
      for (int k = 1; k <= 24; ++k) {
        arc_.insert(arc_.begin(), arc_.front() + west * 6.0);
        arc_.push_back(arc_.back() + east * 6.0);
      }
    }
    along_.assign(arc_.size(), 0);
    for (std::size_t k = 1; k < arc_.size(); ++k) along_[k] = along_[k - 1] + QLineF(arc_[k - 1], arc_[k]).length();
    // Names keep off the arc as drawn, not its continuation.
    for (int k = 24; k + 1 < static_cast<int>(arc_.size()) - 24; ++k) arc_grid_.Add(k, Box(arc_[k], arc_[k + 1]));
    boxes_.resize(dots_.size());
    leaders_.resize(dots_.size());
    placed_.assign(dots_.size(), false);
    lean_.assign(dots_.size(), 0);
    outs_.resize(dots_.size());
  }

  // The first placing: each name along the arc in its turn, then any left
  // over wherever a free spot is found.
  void Place() {
    for (int i = 0; i < static_cast<int>(dots_.size()); ++i) {
      if (plot_.contains(dots_[i])) shown_.push_back(i);
    }
    if (arc_.size() >= 2) AlongTheArc(shown_);
    for (const bool arc_free : {true, false}) {
      for (const int i : shown_) {
        if (!placed_[i]) Anywhere(i, arc_free);
      }
    }
  }

  // Places in the plot still unnamed.
  std::ptrdiff_t Left() const {
    return std::count_if(shown_.begin(), shown_.end(), [&](int i) { return !placed_[i]; });
  }

  // The last few names, by moving their neighbours' names: a search each.
  void Mend() {
    for (const int i : shown_) {
      if (!placed_[i]) Repair(i, shown_, 1);
    }
  }

  // The names as placed, each set upright beside its dot where there is room.
  std::vector<PlaceLabel> Labels() {
    for (const int i : shown_) {
      if (placed_[i]) Upright(i);
    }
    std::vector<PlaceLabel> labels;
    for (const int i : shown_) {
      if (!placed_[i]) continue;
      const TurnedBox& b = boxes_[i];
      PlaceLabel label;
      label.place = i;
      label.text = texts_[i];
      label.centre = b.c;
      label.size = QSizeF(2 * b.hu, 2 * b.hv);
      label.angle = std::atan2(b.u.y(), b.u.x()) * 180 / std::numbers::pi;
      label.leader = leaders_[i];
      labels.push_back(label);
    }
    return labels;
  }

 private:
  // The arc at a distance along it: the point, and the way out from its inside.
  std::pair<QPointF, QPointF> ArcAt(double s) const {
    const auto at = [&](double t) {
      t = std::clamp(t, 0.0, along_.back());
      const std::size_t k = static_cast<std::size_t>(
          std::clamp<std::ptrdiff_t>(std::upper_bound(along_.begin(), along_.end(), t) - along_.begin(), 1,
                                     static_cast<std::ptrdiff_t>(along_.size()) - 1));
      const double span = along_[k] - along_[k - 1];
      const double f = span > 0 ? (t - along_[k - 1]) / span : 0;
      return arc_[k - 1] + (arc_[k] - arc_[k - 1]) * f;
    };
    const QPointF p = at(s);
    const QPointF tangent = at(s + 6) - at(s - 6);
    QPointF normal = Unit(QPointF(tangent.y(), -tangent.x()));
    // The arc bows away from the middle of the line joining its ends.
    if (QPointF::dotProduct(normal, p - (arc_.front() + arc_.back()) / 2) < 0) normal = -normal;
    return {p, normal};
  }

  double AlongOf(QPointF p) const {
    std::size_t nearest = 0;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < arc_.size(); ++k) {
      const QPointF d = arc_[k] - p;
      const double d2 = QPointF::dotProduct(d, d);
      if (d2 < best) {
        best = d2;
        nearest = k;
      }
    }
    return along_[nearest];
  }

  // A name's box reaching out from `anchor` along `d`: its text runs along
  // d (never upside down), or upright where d is within 12 degrees of level.
  TurnedBox Reaching(int i, QPointF anchor, QPointF d, bool upright) const {
    QPointF u = d.x() >= 0 ? d : -d;
    if (upright || std::fabs(u.y()) < std::sin(12 * std::numbers::pi / 180)) u = QPointF(1, 0);
    TurnedBox b{anchor, u, QPointF(-u.y(), u.x()), lengths_[i] / 2, breadth_ / 2};
    // Where a ray from the centre back along d leaves the box.
    const double du = std::fabs(QPointF::dotProduct(d, b.u)), dv = std::fabs(QPointF::dotProduct(d, b.v));
    b.c = anchor + d * std::min(du > 1e-9 ? b.hu / du : 1e9, dv > 1e-9 ? b.hv / dv : 1e9);
    return b;
  }

  void AlongTheArc(const std::vector<int>& shown) {
    const double kBeside = kPointRadius + 3, kLed = kPointRadius + tuning_.led;
    // Each place's distance along the arc, and its side: out, or in where
    // the last name out is too close.
    std::vector<double> at(dots_.size(), 0);
    std::vector<int> sides[2];
    double last[2] = {-1e9, -1e9};
    for (const int i : shown) {
      at[i] = AlongOf(dots_[i]);
      const int a = tuning_.first_side, b = 1 - a;
      int side = at[i] - last[a] >= breadth_ ? a : at[i] - last[b] >= breadth_ ? b : last[0] <= last[1] ? 0 : 1;
      // A name that cannot fit the plot on one side goes on the other, or
      // where neither has room, leans over: long names by the arc's ends
      // meet the plot's edge.
      // Named, not bound: clang before 16 cannot capture a structured binding.
      const std::pair<QPointF, QPointF> arc = ArcAt(at[i]);
      const QPointF p = arc.first, out = arc.second;
      const auto fits = [&](int on, double lean) {
        const QPointF d = Turned(on == 0 ? out : -out, lean);
        return plot_.contains(Reaching(i, p + d * kLed, d, false).Bounds());
      };
      const auto leaning = [&](int on) -> std::optional<double> {
        for (const double lean : {0, 25, -25, 45, -45}) {
          if (fits(on, lean)) return lean;
        }
        return std::nullopt;
      };
      std::optional<double> lean = leaning(side);
      if (!fits(side, 0) && fits(1 - side, 0)) {
        side = 1 - side;
        lean = 0;
      }
      lean_[i] = lean.value_or(0);
      sides[side].push_back(i);
      last[side] = at[i];
    }
    for (int side = 0; side < 2; ++side) {
      // Spaced further apart while names meet: inside, they converge.
      for (double spacing = tuning_.spacing * (breadth_ + 1); spacing < 3 * breadth_; spacing *= 1.15) {
        const std::vector<double> wanted = Packed(sides[side], at, spacing);
        std::vector<int> missed;
        for (std::size_t k = 0; k < sides[side].size(); ++k) {
          const int i = sides[side][k];
          if (placed_[i]) continue;
          // At its place in the run, or a little either side of it.
          bool taken = false;
          for (const double shift : {0.0, 0.5, -0.5, 1.0, -1.0, 1.5, -1.5}) {
            const double s = wanted[k] + shift * spacing;
            const auto [p, out] = ArcAt(s);
            const QPointF d = Turned(side == 0 ? out : -out, lean_[i]);
            const bool moved = std::fabs(s - at[i]) > 1.5;
            const QPointF anchor = p + d * (moved ? kLed : kBeside);
            const TurnedBox b = Reaching(i, anchor, d, false);
            const QLineF leader =
                moved ? QLineF(dots_[i] + Unit(anchor - dots_[i]) * (kPointRadius + 1), anchor) : QLineF();
            if (leader.length() <= kLongestLeader && TryTake(i, b, leader)) {
              taken = true;
              break;
            }
          }
          if (!taken) missed.push_back(i);
        }
        if (missed.empty()) break;
        // Those that missed are placed again, among the rest, further apart.
        sides[side] = missed;
      }
    }
  }

  // Positions along the arc for names at `at`, at least `spacing` apart,
  // each as near its own place as the others let it be.
  std::vector<double> Packed(const std::vector<int>& order, const std::vector<double>& at, double spacing) const {
    struct Run {
      std::size_t first, count;
      double start;
    };
    std::vector<Run> runs;
    const double end = along_.back();
    for (std::size_t k = 0; k < order.size(); ++k) {
      runs.push_back({k, 1, at[order[k]]});
      for (;;) {
        Run& run = runs.back();
        // The start that puts the run's names nearest their places on average.
        double sum = 0;
        for (std::size_t j = 0; j < run.count; ++j) sum += at[order[run.first + j]] - j * spacing;
        run.start = std::clamp(sum / run.count, 0.0, std::max(0.0, end - (run.count - 1) * spacing));
        if (runs.size() < 2) break;
        Run& before = runs[runs.size() - 2];
        if (before.start + before.count * spacing <= run.start) break;
        before.count += run.count;
        runs.pop_back();
      }
    }
    std::vector<double> wanted;
    for (const Run& run : runs) {
      for (std::size_t j = 0; j < run.count; ++j) wanted.push_back(run.start + j * spacing);
    }
    return wanted;
  }

  // Where a name may go round its dot: a direction turned from the way out
  // of the arc, a leader's length, and how the box meets the leader's end.
  enum class Attach { kCentred, kEnd, kCorner };
  struct Spot {
    double cost;
    int side, turn;
    double length;
    bool upright;
    Attach attach;
    // The turn's cosine and sine, worked out once: a name left over may
    // try every spot.
    double cos_turn = std::cos(turn * std::numbers::pi / 180);
    double sin_turn = std::sin(turn * std::numbers::pi / 180);
  };

  // Every spot, the cheapest first: short leaders, near the way out, on
  // the outside, upright, the box centred on its leader.
  static std::vector<Spot> Spots() {
    std::vector<Spot> spots;
    for (const int side : {1, -1}) {
      for (int turn = -90; turn <= 90; turn += 10) {
        for (double length = 0; length <= kLongestLeader - 4; length += length < 20 ? 5 : 7) {
          const double cost = length + 0.3 * std::abs(turn) + (side < 0 ? 10 : 0);
          spots.push_back({cost + 6, side, turn, length, false, Attach::kCentred});
          for (const Attach attach : {Attach::kCentred, Attach::kEnd, Attach::kCorner}) {
            // A box to one side of its leader only where the leader has one.
            if (attach != Attach::kCentred && length == 0) continue;
            spots.push_back({cost + (attach == Attach::kCentred ? 0 : 8), side, turn, length, true, attach});
          }
        }
      }
    }
    std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.cost < b.cost; });
    return spots;
  }

  static const std::vector<Spot>& AllSpots() {
    static const std::vector<Spot> kSpots = Spots();
    return kSpots;
  }

  // Place i's name at a spot round its dot: its box, and its leader if any.
  std::pair<TurnedBox, QLineF> AtSpot(int i, const Spot& spot) const {
    const QPointF p = dots_[i];
    const double c = spot.cos_turn, s = spot.sin_turn;
    const QPointF out = *outs_[i];
    const QPointF d(spot.side * (out.x() * c - out.y() * s), spot.side * (out.x() * s + out.y() * c));
    const QPointF anchor = p + d * (kPointRadius + 3 + spot.length);
    const QLineF leader = spot.length > 0 ? QLineF(p + d * (kPointRadius + 1), anchor) : QLineF();
    TurnedBox box = Reaching(i, anchor, d, spot.upright);
    if (spot.attach != Attach::kCentred) {
      // The leader meets the box's near end, or its corner: the box lies
      // beyond the leader's end, clear of it.
      const double across = d.x() >= 0 ? 1 : -1, upDown = d.y() >= 0 ? 1 : -1;
      box.c = anchor + QPointF(across * box.hu, spot.attach == Attach::kCorner ? upDown * box.hv : 0);
    }
    return {box, leader};
  }

  // The nearest free spot round the dot, on a leader if need be. A name
  // left over is tried round its dot again on every repair, and by every
  // tuning: whether a spot is open is worked out once a spot.
  void Anywhere(int i, bool arc_free) {
    const std::vector<Spot>& spots = AllSpots();
    if (!outs_[i]) outs_[i] = ArcAt(AlongOf(dots_[i])).second;
    for (std::size_t k = 0; k < spots.size(); ++k) {
      std::atomic<Openness>& open = open_.At(i, k, arc_free);
      Openness known = open.load(std::memory_order_relaxed);
      if (known == Openness::kShut) continue;
      const auto [box, leader] = AtSpot(i, spots[k]);
      if (known == Openness::kUnknown) {
        known = FixedFree(i, box, leader, arc_free) ? Openness::kOpen : Openness::kShut;
        open.store(known, std::memory_order_relaxed);
        if (known == Openness::kShut) continue;
      }
      if (NamesFree(i, box, leader)) {
        Take(i, box, leader);
        return;
      }
    }
  }

  // Makes room for a name left out by moving one of its neighbours' names
  // elsewhere, the nearest first; where that neighbour then finds no room,
  // by moving one of its own neighbours in turn, `depth` times over.
  bool Repair(int i, const std::vector<int>& shown, int depth) {
    std::vector<int> near;
    for (const int j : shown) {
      if (placed_[j]) near.push_back(j);
    }
    const auto distance = [&](int j) { return QLineF(dots_[i], dots_[j]).length(); };
    const std::size_t kNearest = 6;
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(std::min(kNearest, near.size())),
                      near.end(), [&](int a, int b) { return distance(a) < distance(b); });
    if (near.size() > kNearest) near.resize(kNearest);
    for (const int j : near) {
      const TurnedBox box = boxes_[j];
      const QLineF leader = leaders_[j];
      placed_[j] = false;
      Anywhere(i, false);
      if (placed_[i]) {
        Anywhere(j, false);
        if (placed_[j] || (depth > 0 && Repair(j, shown, depth - 1))) return true;
        placed_[i] = false;
      }
      // Back as it was: its box and leader are still filed.
      boxes_[j] = box;
      leaders_[j] = leader;
      placed_[j] = true;
    }
    return false;
  }

  // A turned name with no leader set upright beside its dot, where that is free.
  void Upright(int i) {
    if (!leaders_[i].isNull() || std::fabs(boxes_[i].u.y()) < 1e-9) return;
    const QPointF p = dots_[i];
    const double gap = kPointRadius + 3;
    for (const QPointF d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, -1), QPointF(0, 1)}) {
      const TurnedBox b = Reaching(i, p + d * gap, d, true);
      if (Free(i, b, QLineF(), true)) {
        boxes_[i] = b;
        names_grid_.Add(i, b.Bounds());
        return;
      }
    }
  }

  bool TryTake(int i, const TurnedBox& b, const QLineF& leader) {
    if (!Free(i, b, leader, true)) return false;
    Take(i, b, leader);
    return true;
  }

  void Take(int i, const TurnedBox& b, const QLineF& leader) {
    boxes_[i] = b;
    leaders_[i] = leader;
    placed_[i] = true;
    names_grid_.Add(i, b.Bounds());
    if (!leader.isNull()) leaders_grid_.Add(i, Box(leader.p1(), leader.p2()));
  }

  // Whether place i's name may go in box b with `leader`, among the names
  // already placed (its own aside).
  bool Free(int i, const TurnedBox& b, const QLineF& leader, bool arc_free) {
    return FixedFree(i, b, leader, arc_free) && NamesFree(i, b, leader);
  }

  // Free of what stays put while names are placed: the plot's edge, the
  // dots, and where `arc_free`, the arc.
  bool FixedFree(int i, const TurnedBox& b, const QLineF& leader, bool arc_free) {
    for (const QPointF& corner : b.Corners()) {
      if (!InPlot(corner)) return false;
    }
    const QRectF bounds = b.Bounds();
    if (dots_grid_.Any(bounds, [&](int j) {
          const QRectF dot = PointRect(dots_[j]);
          return !Apart(dot, bounds) && BoxesMeet(b, TurnedBox::Upright(dot));
        })) {
      return false;
    }
    if (arc_free &&
        arc_grid_.Any(bounds, [&](int k) { return SegmentMeetsBox(arc_[k], arc_[k + 1], b); })) {
      return false;
    }
    if (leader.isNull()) return true;
    const QPointF a = leader.p1(), z = leader.p2();
    const double clear = kPointRadius + 0.75;
    return !dots_grid_.Any(Box(a, z).adjusted(-clear, -clear, clear, clear),
                           [&](int j) { return j != i && DistanceToSegment(dots_[j], a, z) < clear; });
  }

  // Free of the other names placed so far and their leaders.
  bool NamesFree(int i, const TurnedBox& b, const QLineF& leader) {
    const QRectF bounds = b.Bounds();
    const auto other = [&](int j) { return j != i && placed_[j]; };
    if (names_grid_.Any(bounds, [&](int j) {
          return other(j) && !Apart(boxes_[j].Bounds(), bounds) && BoxesMeet(b, boxes_[j]);
        })) {
      return false;
    }
    if (leaders_grid_.Any(bounds, [&](int j) {
          return other(j) && !leaders_[j].isNull() && SegmentMeetsBox(leaders_[j].p1(), leaders_[j].p2(), b);
        })) {
      return false;
    }
    if (leader.isNull()) return true;
    const QPointF a = leader.p1(), z = leader.p2();
    const QRectF box = Box(a, z);
    if (leaders_grid_.Any(box, [&](int j) {
          return other(j) && !leaders_[j].isNull() && SegmentsMeet(a, z, leaders_[j].p1(), leaders_[j].p2());
        })) {
      return false;
    }
    return !names_grid_.Any(box, [&](int j) { return other(j) && SegmentMeetsBox(a, z, boxes_[j]); });
  }

  // Boxes whose upright bounds are apart are apart: most neighbours in a
  // grid cell are, and the bounds say so for a fraction of the full test.
  static bool Apart(const QRectF& r, const QRectF& bounds) {
    return r.right() < bounds.left() || r.left() > bounds.right() || r.bottom() < bounds.top() ||
           r.top() > bounds.bottom();
  }

  // QRectF::contains, inline: it is asked some million times a placing.
  bool InPlot(QPointF p) const {
    return plot_.width() > 0 && plot_.height() > 0 && p.x() >= plot_.left() && p.x() <= plot_.right() &&
           p.y() >= plot_.top() && p.y() <= plot_.bottom();
  }

  Tuning tuning_;
  QRectF plot_;
  std::vector<int> shown_;  // places whose dots are in the plot
  double breadth_;
  std::vector<QPointF> dots_;
  const std::vector<QString>& texts_;
  const std::vector<double>& lengths_;
  std::vector<QPointF> arc_;
  std::vector<double> along_;
  std::vector<TurnedBox> boxes_;
  std::vector<QLineF> leaders_;
  std::vector<bool> placed_;
  // Degrees a name along the arc leans from square to it, to fit the plot.
  std::vector<double> lean_;
  // Each place's way out from the arc, as Anywhere comes to it.
  std::vector<std::optional<QPointF>> outs_;
  OpenSpots& open_;
  Grid dots_grid_, names_grid_, leaders_grid_, arc_grid_;
};

}  // namespace

QPolygonF PlaceLabel::Outline() const {
  const double a = angle * std::numbers::pi / 180;
  const QPointF u(std::cos(a), std::sin(a)), v(-std::sin(a), std::cos(a));
  const double hu = size.width() / 2, hv = size.height() / 2;
  return QPolygonF({centre - u * hu - v * hv, centre + u * hu - v * hv, centre + u * hu + v * hv,
                    centre - u * hu + v * hv});
}

namespace {

// Runs job(k) for k from `from` up to `to` at once, one on this thread and
// the rest on threads of their own; each job's work is its own.
template <typename Job>
void Together(std::size_t from, std::size_t to, const Job& job) {
  std::vector<std::jthread> others;
  for (std::size_t k = from + 1; k < to; ++k) others.emplace_back([&job, k] { job(k); });
  if (from < to) job(from);
}

std::vector<PlaceLabel> PlaceLabels(const SkyChart& chart, const ChartGeometry& g, const PlaceNames& names) {
  if (chart.places.empty()) return {};
  // The closest spacing first; wider ones while some place is left unnamed.
  static constexpr Labeller::Tuning kTunings[] = {{1, 14, 0},   {1.2, 14, 0}, {1, 26, 0},
                                                  {1, 14, 1},   {1.4, 20, 0}, {1.1, 8, 0},
                                                  {1.2, 20, 1}, {1, 34, 0},   {1.3, 26, 1}};
  constexpr std::size_t kTries = std::size(kTunings);
  Labeller::OpenSpots open(chart.places.size());
  std::deque<Labeller> tries;
  tries.emplace_back(chart, g, names, kTunings[0], open);
  tries.front().Place();
  // Other spacings help with a few names, not with a sky too full for them.
  if (tries.front().Left() == 0 || tries.front().Left() > kFewLeft) return tries.front().Labels();
  // The tries are apart, so as many at once as the machine has cores, in
  // order; the first that names every place is the one, as if tried alone.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  for (std::size_t from = 1; from < kTries; from += cores) {
    const std::size_t to = std::min(from + cores, kTries);
    for (std::size_t k = from; k < to; ++k) tries.emplace_back(chart, g, names, kTunings[k], open);
    Together(from, to, [&](std::size_t k) { tries[k].Place(); });
    for (std::size_t k = from; k < to; ++k) {
      if (tries[k].Left() == 0) return tries[k].Labels();
    }
  }
  // Mending costs a search per name: the closest tries first, a few of them.
  std::vector<Labeller*> closest;
  for (Labeller& labeller : tries) closest.push_back(&labeller);
  std::stable_sort(closest.begin(), closest.end(),
                   [](const Labeller* a, const Labeller* b) { return a->Left() < b->Left(); });
  constexpr std::size_t kMended = 4;
  std::size_t mended = 0;
  while (mended < std::min(kMended, closest.size()) && closest[mended]->Left() <= kFewLeft) ++mended;
  Labeller* best = closest.front();
  for (std::size_t from = 0; from < mended; from += cores) {
    const std::size_t to = std::min(from + cores, mended);
    Together(from, to, [&](std::size_t k) { closest[k]->Mend(); });
    for (std::size_t k = from; k < to; ++k) {
      if (closest[k]->Left() < best->Left()) best = closest[k];
    }
    if (best->Left() == 0) break;
  }
  return best->Labels();
}

}  // namespace

std::vector<PlaceLabel> PlaceLabels(const SkyChart& chart, const ChartGeometry& g,
                                    const QFontMetricsF& metrics) {
  return PlaceLabels(chart, g, MeasureNames(chart, metrics));
}

PlaceNames MeasureNames(const SkyChart& chart) { return MeasureNames(chart, QFontMetricsF(FontFor(kLabelFont))); }

int ChartLayout::PlaceAt(const SkyChart& chart, const QPointF& pixel) const {
  int best = -1;
  double nearest = 7 * 7;  // pixels, squared
  for (int i = 0; i < static_cast<int>(chart.places.size()); ++i) {
    const SkySatellite& s = chart.satellites[chart.places[i].first];
    const QPointF d = geometry.ToPixel(s.azimuth, s.elevation) - pixel;
    const double distance = QPointF::dotProduct(d, d);
    if (distance <= nearest && geometry.plot().contains(pixel)) {
      nearest = distance;
      best = i;
    }
  }
  if (best >= 0) return best;
  for (const PlaceLabel& label : labels) {
    if (label.Outline().containsPoint(pixel, Qt::OddEvenFill)) return label.place;
  }
  return -1;
}

ChartLayout LayOutChart(const SkyChart& chart, const QRectF& area, const SkyRect& view) {
  return LayOutChart(chart, MeasureNames(chart), area, view);
}

ChartLayout LayOutChart(const SkyChart& chart, const PlaceNames& names, const QRectF& area, const SkyRect& view) {
  if (chart.problem != ChartProblem::kNone) return LaidOutChart(chart, area, view, {});
  return LaidOutChart(chart, area, view,
                      PlaceLabels(chart, ChartGeometry(area, chart.centre_azimuth, view), names));
}

ChartLayout LaidOutChart(const SkyChart& chart, const QRectF& area, const SkyRect& view,
                         std::vector<PlaceLabel> labels) {
  ChartLayout layout;
  layout.geometry = ChartGeometry(area, chart.centre_azimuth, view);
  layout.label_of.assign(chart.places.size(), -1);
  layout.labels = std::move(labels);
  for (int i = 0; i < static_cast<int>(layout.labels.size()); ++i) {
    layout.label_of[static_cast<std::size_t>(layout.labels[i].place)] = i;
  }
  return layout;
}

ChartLayout LayOutChart(const SkyChart& chart, const QRectF& area) {
  return LayOutChart(chart, area, FitArc(chart));
}

namespace {

QString Degrees(double value) { return QStringLiteral("%1°").arg(value); }

// A grid line, level or upright: filled as the thin rectangle it is, which
// the raster engine does many times faster than it strokes a line.
void GridLine(QPainter& painter, const QPointF& from, const QPointF& to, bool major) {
  const double half = major ? 0.5 : 0.25;
  painter.fillRect(QRectF(from - QPointF(half, half), to + QPointF(half, half)), kGrid);
}

void PaintScales(QPainter& painter, const ChartGeometry& g, const SkyChart& chart) {
  const QRectF plot = g.plot();
  const SkyRect& view = g.view();
  painter.setFont(FontFor(kScaleFont));
  // Elevation: numbered lines at a readable step, finer ones between.
  const double eStep = g.ElevationStep(), eMinor = MinorStep(eStep);
  for (double e = std::max(0.0, std::ceil(view.bottom / eMinor) * eMinor); e <= view.top + 1e-9; e += eMinor) {
    const double y = g.ToPixel(g.centre(), e).y();
    const bool major = std::fabs(std::remainder(e, eStep)) < 1e-9;
    GridLine(painter, QPointF(plot.left(), y), QPointF(plot.right(), y), major);
    if (major) {
      painter.setPen(kInk);
      painter.drawText(QRectF(plot.left() - 32, y - 8, 28, 16), Qt::AlignRight | Qt::AlignVCenter,
                       Degrees(e));
    }
  }
  // True azimuth along the horizon, then the compass (magnetic) bearing.
  const double aStep = g.AzimuthStep(), aMinor = MinorStep(aStep);
  const double row1 = plot.bottom() + 2, row2 = plot.bottom() + 20;
  const auto across = [&](double degrees, const auto& draw) {
    // Whole multiples of the minor step whose offsets fall in the view.
    const double first = std::ceil((g.centre() + view.left - degrees) / aMinor) * aMinor;
    for (double a = first; a <= g.centre() + view.right - degrees + 1e-9; a += aMinor) {
      const double value = std::fmod(std::fmod(a, 360.0) + 360.0, 360.0);
      draw(value, g.ToPixel(a + degrees, 0).x(), std::fabs(std::remainder(a, aStep)) < 1e-9);
    }
  };
  across(0, [&](double a, double x, bool major) {
    GridLine(painter, QPointF(x, plot.top()), QPointF(x, plot.bottom()), major);
    painter.setPen(kInk);
    painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + (major ? 5 : 3)));
    // Numbers near the plot's edges would run into the row names.
    const bool room = x - plot.left() > 20 && plot.right() - x > 20;
    if (major && room) {
      static const QString kPoints[] = {QStringLiteral("北"), QStringLiteral("東"),
                                        QStringLiteral("南"), QStringLiteral("西")};
      const int whole = static_cast<int>(std::lround(a));
      const QString text = whole % 90 == 0 ? kPoints[(whole / 90) % 4] + Degrees(a) : Degrees(a);
      painter.drawText(QRectF(x - 30, row1 + 4, 60, 14), Qt::AlignCenter, text);
    }
  });
  painter.drawText(QRectF(plot.left() - 34, row1 + 4, 32, 14), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("真"));
  painter.drawText(QRectF(plot.left() - 34, row2 + 4, 32, 14), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("磁"));
  // bearing = azimuth - declination
  across(chart.declination, [&](double b, double x, bool major) {
    painter.drawLine(QPointF(x, row2), QPointF(x, row2 + (major ? 5 : 3)));
    const bool room = x - plot.left() > 20 && plot.right() - x > 20;
    if (major && room) painter.drawText(QRectF(x - 30, row2 + 4, 60, 14), Qt::AlignCenter, Degrees(b));
  });
}

void PaintMask(QPainter& painter, const ChartGeometry& g, const HorizonMask& mask) {
  if (mask.IsEmpty()) return;
  // Across the plot from its left edge to its right, a point every pixel
  // or degree, whichever is closer.
  const QRectF plot = g.plot();
  const SkyRect& view = g.view();
  const int steps = std::clamp(static_cast<int>(std::ceil(std::max(view.Width(), plot.width()))), 1, 4000);
  QPolygonF outline;
  outline << QPointF(plot.left(), plot.bottom());
  for (int step = 0; step <= steps; ++step) {
    const double offset = view.left + step * view.Width() / steps;
    const double height = mask.HeightAt(g.centre() + offset);
    const double x = plot.left() + static_cast<double>(step) / steps * plot.width();
    outline << QPointF(x, std::clamp(g.ToPixel(g.centre(), height).y(), plot.top(), plot.bottom()));
  }
  outline << QPointF(plot.right(), plot.bottom());
  painter.setPen(QPen(kMask.darker(150), 1));
  painter.setBrush(kMask);
  painter.drawPolygon(outline);
}

// The arc; for a motorised dish, the parts beyond the motor's travel grey
// and dashed, each run of points joined to the next at the point where
// the motor stops.
void PaintArc(QPainter& painter, const ChartGeometry& g, const SkyChart& chart) {
  const auto reachable = [&](std::size_t i) {
    return !chart.motor_limit || i >= chart.arc_motor_angle.size() ||
           std::fabs(chart.arc_motor_angle[i]) <= *chart.motor_limit;
  };
  painter.setBrush(Qt::NoBrush);
  std::size_t start = 0;
  while (start < chart.arc.size()) {
    const bool inside = reachable(start);
    std::size_t end = start + 1;
    while (end < chart.arc.size() && reachable(end) == inside) ++end;
    // A point within four pixels of the last one drawn adds nothing the eye
    // can see, and costs the stroker a join; each run keeps its ends.
    const std::size_t last = std::min(end + 1, chart.arc.size()) - 1;
    QPolygonF run;
    for (std::size_t i = start; i <= last; ++i) {
      const QPointF p = g.ToPixel(chart.arc[i].x(), chart.arc[i].y());
      if (i != start && i != last) {
        const QPointF d = p - run.back();
        if (QPointF::dotProduct(d, d) < 4 * 4) continue;
      }
      run << p;
    }
    painter.setPen(inside ? QPen(dishaim::ui::kDesktop, 2) : QPen(kHiddenInk, 2, Qt::DashLine));
    painter.drawPolyline(run);
    start = end;
  }
}

// The sun's path across the chart's day, dotted in the sun's colour under
// the arc, with its whole local hours marked and numbered.
void PaintSunPath(QPainter& painter, const ChartGeometry& g, const SkyChart& chart) {
  if (chart.sun_path.empty()) return;
  QPolygonF path;
  for (const SunPathPoint& p : chart.sun_path) path << g.ToPixel(p.azimuth, p.elevation);
  painter.setPen(QPen(kSun, 1.5, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  // Points more than a half turn apart across the chart's edge are not joined.
  const double halfTurn = 180 / std::max(g.view().Width(), 1.0) * g.plot().width();
  // Nor is the first point after a night, when the day holds two stretches.
  for (qsizetype i = 1; i < path.size(); ++i) {
    if (!chart.sun_path[static_cast<std::size_t>(i)].after_night &&
        std::fabs(path[i].x() - path[i - 1].x()) < halfTurn) {
      painter.drawLine(path[i - 1], path[i]);
    }
  }
  painter.setFont(FontFor(kScaleFont));
  for (qsizetype i = 0; i < path.size(); ++i) {
    const int hour = chart.sun_path[static_cast<std::size_t>(i)].hour;
    if (hour < 0) continue;
    painter.setPen(kSun.darker(130));
    painter.setBrush(kSun);
    painter.drawEllipse(path[i], 2.5, 2.5);
    painter.drawText(path[i] + QPointF(4, -4), QString::number(hour));
  }
}

// How a place's dot is drawn: in sight, behind the drawn horizon (white,
// to stand out on its brown), or beyond a motor's travel.
enum class DotStyle { kInSight, kHidden, kUnreachable };

void PaintDot(QPainter& painter, const QPointF& centre, DotStyle style) {
  switch (style) {
    case DotStyle::kInSight:
      painter.setPen(QPen(kInk, 1));
      painter.setBrush(dishaim::ui::kDesktop);
      break;
    case DotStyle::kHidden:
      painter.setPen(QPen(kInk, 1.2));
      painter.setBrush(Qt::white);
      break;
    case DotStyle::kUnreachable:
      painter.setPen(QPen(kHiddenInk, 1));
      painter.setBrush(kUnreachable);
      break;
  }
  painter.drawEllipse(PointRect(centre));
}

DotStyle StyleOf(const SkyChart& chart, const SkySatellite& s) {
  if (s.hidden) return DotStyle::kHidden;
  if (chart.motor_limit && std::fabs(s.motor_angle) > *chart.motor_limit) return DotStyle::kUnreachable;
  return DotStyle::kInSight;
}

// Above the plot: what the dots, the brown fill and the two compass rows
// mean, and the declination between them.
void PaintLegend(QPainter& painter, const ChartGeometry& g, const SkyChart& chart) {
  painter.setFont(FontFor(kScaleFont));
  const QFontMetricsF metrics(painter.font());
  const double y = g.plot().top() - kTopMargin / 2;
  double x = g.plot().left();
  const auto text = [&](const QString& words) {
    painter.setPen(kInk);
    painter.drawText(QPointF(x, y + metrics.ascent() / 2 - 1), words);
    x += metrics.horizontalAdvance(words) + 14;
  };
  const auto dot = [&](DotStyle style, const QString& words) {
    PaintDot(painter, QPointF(x + kPointRadius, y), style);
    x += 2 * kPointRadius + 4;
    text(words);
  };
  dot(DotStyle::kInSight, QStringLiteral("看得到"));
  dot(DotStyle::kHidden, QStringLiteral("被遮蔽"));
  if (chart.motor_limit) dot(DotStyle::kUnreachable, QStringLiteral("馬達轉不到"));
  painter.setPen(QPen(kMask.darker(150), 1));
  painter.setBrush(kMask);
  painter.drawRect(QRectF(x, y - 5, 14, 10));
  x += 18;
  text(QStringLiteral("遮蔽物"));
  const double d = chart.declination;
  text(QStringLiteral("真：真方位角　磁：磁方位角，磁偏角 %1°%2%3")
           .arg(FixedText(std::fabs(d), 2),
                FixedText(d, 2) == QLatin1String("0.00") ? QString()
                                                         : (d > 0 ? QStringLiteral("東") : QStringLiteral("西")),
                chart.extrapolated ? QStringLiteral("（推算）") : QString()));
}

QPointF DotOf(const ChartLayout& layout, const SkyChart& chart, int place) {
  const SkySatellite& s = chart.satellites[chart.places[static_cast<std::size_t>(place)].first];
  return layout.geometry.ToPixel(s.azimuth, s.elevation);
}

// A name on a pale ground of its own, readable over the grid, the sun's
// path and the brown of the horizon; outlined in `mark` when marked.
void PaintNameUpright(QPainter& painter, const QRectF& box, const PlaceLabel& label, const QColor& ink,
                      const std::optional<QColor>& mark) {
  painter.setPen(mark ? QPen(*mark, 1.2) : Qt::NoPen);
  painter.setBrush(QColor(255, 255, 246, 225));
  painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  painter.setPen(ink);
  painter.drawText(box, Qt::AlignCenter, label.text);
}

// A turned name is painted upright into a small image and the image turned:
// the raster engine keeps no glyphs for a turned font and would fill every
// glyph's outline anew, which took most of a full repaint. Level names, and
// vector output such as SVG, keep their text as text.
void PaintName(QPainter& painter, const PlaceLabel& label, const SkyChart& chart, const QColor& ink,
               const std::optional<QColor>& mark) {
  const SkySatellite& s = chart.satellites[chart.places[static_cast<std::size_t>(label.place)].first];
  const QColor textInk =
      mark == kSelected ? kSelected : StyleOf(chart, s) == DotStyle::kInSight ? ink : QColor(90, 90, 90);
  painter.save();
  painter.translate(label.centre);
  painter.rotate(label.angle);
  const QRectF box(QPointF(-label.size.width() / 2, -label.size.height() / 2), label.size);
  const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
  if (label.angle == 0 || !raster) {
    PaintNameUpright(painter, box, label, textInk, mark);
  } else {
    // A pixel's margin round the ground keeps its outline's edge.
    const qreal ratio = painter.device()->devicePixelRatioF();
    QImage image(((label.size + QSizeF(2, 2)) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter upright(&image);
    upright.setRenderHints(painter.renderHints());
    upright.setFont(painter.font());
    PaintNameUpright(upright, QRectF(QPointF(1, 1), label.size), label, textInk, mark);
    upright.end();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(box.topLeft() - QPointF(1, 1), image);
  }
  painter.restore();
}

// Every place unmarked: leaders under every dot and name.
void PaintPlaces(QPainter& painter, const ChartLayout& layout, const SkyChart& chart) {
  painter.setPen(QPen(kLeader, 1));
  for (const PlaceLabel& label : layout.labels) {
    if (label.HasLeader()) painter.drawLine(label.leader);
  }
  for (int i = 0; i < static_cast<int>(chart.places.size()); ++i) {
    const QPointF p = DotOf(layout, chart, i);
    if (!layout.geometry.plot().contains(p)) continue;
    PaintDot(painter, p, StyleOf(chart, chart.satellites[chart.places[i].first]));
  }
  painter.setFont(FontFor(kLabelFont));
  for (const PlaceLabel& label : layout.labels) PaintName(painter, label, chart, kInk, std::nullopt);
}

// The hovered and the selected place over the rest: a bold leader, the
// name outlined, a ring round the dot.
void PaintMarks(QPainter& painter, const ChartLayout& layout, const SkyChart& chart, int selected, int hovered) {
  painter.setFont(FontFor(kLabelFont));
  const int selectedPlace = PlaceOf(chart, selected);
  for (const int place : {PlaceOf(chart, hovered), selectedPlace}) {
    if (place < 0) continue;
    const QColor mark = place == selectedPlace ? kSelected : kInk;
    const int l = layout.label_of[static_cast<std::size_t>(place)];
    if (l >= 0) {
      const PlaceLabel& label = layout.labels[static_cast<std::size_t>(l)];
      if (label.HasLeader()) {
        painter.setPen(QPen(mark, 2));
        painter.drawLine(label.leader);
      }
      PaintName(painter, label, chart, kInk, mark);
    }
    const QPointF p = DotOf(layout, chart, place);
    if (!layout.geometry.plot().contains(p)) continue;
    painter.setPen(QPen(mark, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(PointRect(p).adjusted(-3, -3, 3, 3));
  }
}

QRectF AreaOf(const ChartGeometry& g) {
  return g.plot().adjusted(-kLeftMargin, -kTopMargin, kRightMargin, kBottomMargin);
}

// What lies under the drawn horizon: the grounds, the legend and the scales.
void PaintUnder(QPainter& painter, const ChartGeometry& g, const SkyChart& chart) {
  painter.fillRect(AreaOf(g), dishaim::ui::kButtonFace);
  painter.fillRect(g.plot(), kSky);
  const double horizon = g.ToPixel(g.centre(), 0).y();
  if (horizon < g.plot().bottom()) {
    painter.fillRect(QRectF(QPointF(g.plot().left(), horizon), g.plot().bottomRight()), QColor(236, 232, 220));
  }
  PaintLegend(painter, g, chart);
  PaintScales(painter, g, chart);
}

// What lies over it: the sun's path, the arc, the places and the plot's frame.
void PaintOver(QPainter& painter, const ChartLayout& layout, const SkyChart& chart) {
  const ChartGeometry& g = layout.geometry;
  painter.save();
  painter.setClipRect(g.plot());
  PaintSunPath(painter, g, chart);
  PaintArc(painter, g, chart);
  PaintPlaces(painter, layout, chart);
  painter.restore();
  painter.setPen(QPen(kGrid.darker(130), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(g.plot());
}

void PaintProblem(QPainter& painter, const ChartGeometry& g, const SkyChart& chart) {
  painter.fillRect(AreaOf(g), dishaim::ui::kButtonFace);
  painter.fillRect(g.plot(), kSky);
  painter.setFont(FontFor(kMessageFont));
  painter.setPen(kInk);
  painter.drawText(g.plot().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, ProblemText(chart));
}

void PaintClippedMask(QPainter& painter, const ChartGeometry& g, const HorizonMask& mask) {
  painter.save();
  painter.setClipRect(g.plot());
  PaintMask(painter, g, mask);
  painter.restore();
}

void PaintClippedMarks(QPainter& painter, const ChartLayout& layout, const SkyChart& chart, int selected,
                       int hovered) {
  painter.save();
  painter.setClipRect(layout.geometry.plot());
  PaintMarks(painter, layout, chart, selected, hovered);
  painter.restore();
}

}  // namespace

void PaintChart(QPainter& painter, const ChartLayout& layout, const SkyChart& chart,
                const HorizonMask& mask, int selected, int hovered) {
  const ChartGeometry& g = layout.geometry;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (chart.problem != ChartProblem::kNone) {
    PaintProblem(painter, g, chart);
  } else {
    PaintUnder(painter, g, chart);
    PaintClippedMask(painter, g, mask);
    PaintOver(painter, layout, chart);
    PaintClippedMarks(painter, layout, chart, selected, hovered);
  }
  painter.restore();
}

namespace {

QImage BlankLayer(QSizeF size, qreal ratio) {
  QImage picture((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(ratio);
  return picture;
}

template <typename Paint>
void PaintLayer(QImage& picture, const QRectF& area, const Paint& paint) {
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(-area.topLeft());
  paint(p);
}

void PaintUnderLayer(QImage& picture, const ChartLayout& layout, const SkyChart& chart) {
  const ChartGeometry& g = layout.geometry;
  PaintLayer(picture, AreaOf(g), [&](QPainter& p) { PaintUnder(p, g, chart); });
}

void PaintOverLayer(QImage& picture, const ChartLayout& layout, const SkyChart& chart) {
  PaintLayer(picture, AreaOf(layout.geometry), [&](QPainter& p) { PaintOver(p, layout, chart); });
}

// The dots and names of the hidden are drawn their own way: a stroke that
// hides or uncovers one changes the upper picture.
std::vector<bool> HiddenOf(const SkyChart& chart) {
  std::vector<bool> hidden;
  for (const SkySatellite& s : chart.satellites) hidden.push_back(s.hidden);
  return hidden;
}

}  // namespace

ChartPainter::Pictures ChartPainter::Blank(QSizeF size, qreal ratio) {
  return {BlankLayer(size, ratio), BlankLayer(size, ratio), {}};
}

void ChartPainter::Draw(Pictures& pictures, const ChartLayout& layout, const SkyChart& chart) {
  if (chart.problem != ChartProblem::kNone) {
    pictures = {};
    return;
  }
  PaintUnderLayer(pictures.under, layout, chart);
  PaintOverLayer(pictures.over, layout, chart);
  pictures.hidden = HiddenOf(chart);
}

void ChartPainter::Take(Pictures pictures) {
  pictures_ = std::move(pictures);
  valid_ = !pictures_.under.isNull() && !pictures_.over.isNull();
}

void ChartPainter::Paint(QPainter& painter, const ChartLayout& layout, const SkyChart& chart,
                         const HorizonMask& mask, int selected, int hovered) {
  const ChartGeometry& g = layout.geometry;
  if (chart.problem != ChartProblem::kNone) {
    PaintChart(painter, layout, chart, mask, selected, hovered);
    return;
  }
  const QRectF area = AreaOf(g);
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
  const QSize pixels = (area.size() * ratio).toSize();
  // The two pictures, where they must be painted anew, are painted at once
  // on the pool's threads.
  std::optional<PaintJob<void>> under, over;
  if (!valid_ || pictures_.under.size() != pixels || pictures_.under.devicePixelRatio() != ratio) {
    pictures_.under = BlankLayer(area.size(), ratio);
    under.emplace([&] { PaintUnderLayer(pictures_.under, layout, chart); });
    valid_ = false;
  }
  std::vector<bool> hidden = HiddenOf(chart);
  if (!valid_ || hidden != pictures_.hidden) {
    pictures_.over = BlankLayer(area.size(), ratio);
    over.emplace([&] { PaintOverLayer(pictures_.over, layout, chart); });
    pictures_.hidden = std::move(hidden);
    valid_ = true;
  }
  if (under) under->get();
  if (over) over->get();
  painter.save();
  painter.drawImage(area.topLeft(), pictures_.under);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintClippedMask(painter, g, mask);
  painter.drawImage(area.topLeft(), pictures_.over);
  PaintClippedMarks(painter, layout, chart, selected, hovered);
  painter.restore();
}

void PaintChart(QPainter& painter, const QRectF& area, const SkyChart& chart,
                const HorizonMask& mask, int selected, int hovered) {
  PaintChart(painter, LayOutChart(chart, area), chart, mask, selected, hovered);
}

namespace {

// QSvgGenerator states the size in millimetres at some screen's resolution;
// a chart asked for in pixels says pixels, so that it opens at that size.
bool SizeInPixels(QByteArray& svg, QSize size) {
  const qsizetype tag = svg.indexOf("<svg ");
  const qsizetype tag_end = tag < 0 ? -1 : svg.indexOf('>', tag);
  if (tag_end < 0) return false;
  const auto set = [&](const QByteArray& name, int value) {
    const QByteArray key = ' ' + name + "=\"";
    const qsizetype from = svg.indexOf(key, tag);
    if (from < 0 || from > tag_end) return false;
    const qsizetype value_from = from + key.size();
    const qsizetype value_end = svg.indexOf('"', value_from);
    if (value_end < 0 || value_end > tag_end) return false;
    svg.replace(value_from, value_end - value_from, QByteArray::number(value));
    return true;
  };
  return set("width", size.width()) && set("height", size.height());
}

// Replaces the file at `path` with `bytes` only once they are all written
// and synced: a full disk or a missing folder leaves the old file whole.
ChartFileError Save(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  // Qt drops the reason of a failed write or commit; the system's is
  // still in errno. An uncommitted file is discarded when it goes.
  const auto reason = [&] { return errno != 0 ? qt_error_string(errno) : file.errorString(); };
  errno = 0;
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    *error = file.errorString();
  } else if (file.write(bytes) != bytes.size() || !file.commit()) {
    *error = reason();
  } else {
    return ChartFileError::kNone;
  }
  return ChartFileError::kCannotWrite;
}

}  // namespace

ChartFileError WriteChart(const QString& path, const SkyChart& chart, const HorizonMask& mask,
                          QSize size, QString* error) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  const QRectF area(QPointF(0, 0), QSizeF(size));
  // Made in memory first: the encoders then never meet a failing disk, and
  // a half-written image never reaches the file.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (suffix == QLatin1String("png")) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
      *error = QStringLiteral("not enough memory for an image of %1x%2 pixels")
                   .arg(size.width())
                   .arg(size.height());
      return ChartFileError::kNoMemory;
    }
    image.fill(dishaim::ui::kButtonFace);
    PaintJob<void>([&] {
      QPainter painter(&image);
      PaintChart(painter, area, chart, mask);
    }).get();
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {  // into memory: only memory can run out
      *error = QStringLiteral("not enough memory to encode the PNG");
      return ChartFileError::kNoMemory;
    }
  } else if (suffix == QLatin1String("svg")) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(area);
    svg.setTitle(QStringLiteral("衛星天空圖"));
    QPainter painter;
    if (!painter.begin(&svg)) {
      *error = QStringLiteral("cannot start the SVG");
      return ChartFileError::kCannotWrite;
    }
    PaintChart(painter, area, chart, mask);
    painter.end();
    if (!SizeInPixels(bytes, size)) {
      *error = QStringLiteral("the SVG has no size to set");
      return ChartFileError::kCannotWrite;
    }
  } else {
    *error = QStringLiteral("the file must end in .png or .svg");
    return ChartFileError::kUnknownKind;
  }
  return Save(path, bytes, error);
}

}  // namespace dishaim::sky
