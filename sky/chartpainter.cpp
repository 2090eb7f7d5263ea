#include "chartpainter.h"

#include "skywords.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "colours.h"
#include "dishaim/aiming.h"
#include "fonts.h"

namespace dishaim::sky {

namespace {

using dishaim::ui::FontChoice;
using dishaim::ui::FontFor;

constexpr FontChoice kLabelFont{"新細明體", 9, false};
constexpr FontChoice kScaleFont{"新細明體", 8.25, false};
constexpr FontChoice kMessageFont{"新細明體", 12, true};
constexpr double kPointRadius = 3.5;
// Room around the plot for the scales: left for elevations, below for the
// two compass rows.
constexpr double kLeftMargin = 34, kRightMargin = 10, kTopMargin = 10, kBottomMargin = 42;

const QColor kSky(255, 255, 236);
const QColor kGrid(200, 196, 186);
const QColor kMask(150, 120, 90, 170);
const QColor kInk(0, 0, 0);
const QColor kHiddenInk(140, 140, 140);
// A satellite a motor cannot turn to.
const QColor kUnreachable(200, 200, 200);
const QColor kSelected(200, 0, 0);
const QColor kSun(230, 140, 0);

}  // namespace

ChartGeometry::ChartGeometry(const QRectF& area, double centre_azimuth)
    : plot_(area.adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin)),
      centre_(centre_azimuth) {}

double ChartGeometry::Offset(double azimuth) const { return LongitudeOffsetDeg(azimuth, centre_); }

QPointF ChartGeometry::ToPixel(double azimuth, double elevation) const {
  const double x = plot_.left() + (Offset(azimuth) + kHalfSpan) / (2 * kHalfSpan) * plot_.width();
  const double y = plot_.bottom() - elevation / 90 * plot_.height();
  return QPointF(x, y);
}

std::optional<QPointF> ChartGeometry::ToSky(const QPointF& pixel) const {
  if (!plot_.contains(pixel) || plot_.width() <= 0 || plot_.height() <= 0) return std::nullopt;
  const double offset = (pixel.x() - plot_.left()) / plot_.width() * (2 * kHalfSpan) - kHalfSpan;
  const double azimuth = WrapDegrees360(centre_ + offset);
  const double elevation = (plot_.bottom() - pixel.y()) / plot_.height() * 90;
  return QPointF(azimuth, elevation);
}

QRectF PointRect(const QPointF& centre) {
  return QRectF(centre.x() - kPointRadius, centre.y() - kPointRadius, 2 * kPointRadius,
                2 * kPointRadius);
}

namespace {

// Rectangles filed by the cells of a coarse grid they touch, so that a new
// label is checked against its neighbours only.
class RectGrid {
 public:
  RectGrid(const QRectF& bounds, double cell) : bounds_(bounds), cell_(cell) {
    columns_ = std::max(1, static_cast<int>(std::ceil(bounds.width() / cell)));
    rows_ = std::max(1, static_cast<int>(std::ceil(bounds.height() / cell)));
    cells_.resize(static_cast<std::size_t>(columns_) * rows_);
  }

  void Add(const QRectF& r) {
    rects_.push_back(r);
    ForCells(r, [&](std::vector<int>& cell) { cell.push_back(static_cast<int>(rects_.size()) - 1); });
  }

  bool Hits(const QRectF& r) {
    bool hit = false;
    ForCells(r, [&](std::vector<int>& cell) {
      for (const int i : cell) hit = hit || rects_[i].intersects(r);
    });
    return hit;
  }

 private:
  template <typename F>
  void ForCells(const QRectF& r, F&& f) {
    const auto clampIndex = [](double v, int n) { return std::clamp(static_cast<int>(v), 0, n - 1); };
    const int x0 = clampIndex((r.left() - bounds_.left()) / cell_, columns_);
    const int x1 = clampIndex((r.right() - bounds_.left()) / cell_, columns_);
    const int y0 = clampIndex((r.top() - bounds_.top()) / cell_, rows_);
    const int y1 = clampIndex((r.bottom() - bounds_.top()) / cell_, rows_);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) f(cells_[static_cast<std::size_t>(y) * columns_ + x]);
    }
  }

  QRectF bounds_;
  double cell_;
  int columns_, rows_;
  std::vector<QRectF> rects_;
  std::vector<std::vector<int>> cells_;
};

}  // namespace

std::vector<LabelPlacement> PlaceLabels(const SkyChart& chart, const ChartGeometry& geometry,
                                        const QFontMetricsF& metrics) {
  const QRectF bounds = geometry.plot();
  RectGrid taken(bounds, 32);
  for (const SkySatellite& s : chart.satellites) {
    taken.Add(PointRect(geometry.ToPixel(s.azimuth, s.elevation)).adjusted(-1, -1, 1, 1));
  }
  std::vector<LabelPlacement> labels;
  const auto free = [&](const QRectF& r) { return bounds.contains(r) && !taken.Hits(r); };
  const auto place = [&](int i, const QRectF& r, bool leader) {
    labels.push_back({i, r, leader});
    taken.Add(r);
  };
  for (int i = 0; i < static_cast<int>(chart.satellites.size()); ++i) {
    const QPointF p = geometry.ToPixel(chart.satellites[i].azimuth, chart.satellites[i].elevation);
    const QSizeF size(metrics.horizontalAdvance(chart.satellites[i].name) + 4, metrics.height() + 1);
    const double gap = kPointRadius + 3;
    // Beside the point: right, left, above, below, then the corners.
    const QPointF corners[] = {
        {p.x() + gap, p.y() - size.height() / 2},
        {p.x() - gap - size.width(), p.y() - size.height() / 2},
        {p.x() - size.width() / 2, p.y() - gap - size.height()},
        {p.x() - size.width() / 2, p.y() + gap},
        {p.x() + gap, p.y() - gap - size.height()},
        {p.x() - gap - size.width(), p.y() - gap - size.height()},
        {p.x() + gap, p.y() + gap},
        {p.x() - gap - size.width(), p.y() + gap},
    };
    bool placed = false;
    for (const QPointF& corner : corners) {
      const QRectF r(corner, size);
      if (free(r)) {
        place(i, r, false);
        placed = true;
        break;
      }
    }
    // Stacked above the point, nearest first, on a leader line.
    for (int level = 1; !placed && level <= 40; ++level) {
      const double top = p.y() - gap - level * (size.height() + 2) - size.height();
      if (top < bounds.top()) break;
      for (const double shift : {0.0, -0.5, 0.5, -1.0, 1.0}) {
        const QRectF r(QPointF(p.x() - size.width() / 2 + shift * size.width(), top), size);
        if (free(r)) {
          place(i, r, true);
          placed = true;
          break;
        }
      }
    }
  }
  return labels;
}

namespace {

QString Degrees(int value) { return QStringLiteral("%1°").arg(value); }

void PaintScales(QPainter& painter, const ChartGeometry& g, const SkyChart& chart) {
  const QRectF plot = g.plot();
  painter.setFont(FontFor(kScaleFont));
  const QFontMetricsF metrics(painter.font());
  // Elevation: a line every 10 degrees, a number every 30.
  for (int e = 0; e <= 90; e += 10) {
    const double y = g.ToPixel(g.centre(), e).y();
    painter.setPen(QPen(kGrid, e % 30 == 0 ? 1 : 0.5));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    if (e % 30 == 0) {
      painter.setPen(kInk);
      painter.drawText(QRectF(plot.left() - 32, y - 8, 28, 16), Qt::AlignRight | Qt::AlignVCenter,
                       Degrees(e));
    }
  }
  // True azimuth along the horizon, then the compass (magnetic) bearing.
  const double row1 = plot.bottom() + 2, row2 = plot.bottom() + 20;
  for (int a = 0; a < 360; a += 10) {
    if (std::fabs(g.Offset(a)) > ChartGeometry::kHalfSpan) continue;
    const double x = g.ToPixel(a, 0).x();
    painter.setPen(QPen(kGrid, a % 30 == 0 ? 1 : 0.5));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(kInk);
    painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + (a % 30 == 0 ? 5 : 3)));
    // Numbers near the plot's edges would run into the row names.
    const bool room = x - plot.left() > 20 && plot.right() - x > 20;
    if (a % 30 == 0 && room) {
      static const QString kPoints[] = {QStringLiteral("北"), QStringLiteral("東"),
                                        QStringLiteral("南"), QStringLiteral("西")};
      const QString text = a % 90 == 0 ? kPoints[a / 90] + Degrees(a) : Degrees(a);
      painter.drawText(QRectF(x - 30, row1 + 4, 60, 14), Qt::AlignCenter, text);
    }
  }
  painter.drawText(QRectF(plot.left() - 34, row1 + 4, 32, 14), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("真"));
  painter.drawText(QRectF(plot.left() - 34, row2 + 4, 32, 14), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("磁"));
  for (int b = 0; b < 360; b += 10) {
    const double azimuth = b + chart.declination;  // bearing = azimuth - declination
    if (std::fabs(g.Offset(azimuth)) > ChartGeometry::kHalfSpan) continue;
    const double x = g.ToPixel(azimuth, 0).x();
    painter.drawLine(QPointF(x, row2), QPointF(x, row2 + (b % 30 == 0 ? 5 : 3)));
    const bool room = x - plot.left() > 20 && plot.right() - x > 20;
    if (b % 30 == 0 && room) {
      painter.drawText(QRectF(x - 30, row2 + 4, 60, 14), Qt::AlignCenter, Degrees(b));
    }
  }
}

void PaintMask(QPainter& painter, const ChartGeometry& g, const HorizonMask& mask) {
  if (mask.IsEmpty()) return;
  // Degree by degree across the chart, from its left edge to its right.
  const int half = static_cast<int>(ChartGeometry::kHalfSpan);
  const double left = g.centre() - half;
  QPolygonF outline;
  outline << QPointF(g.plot().left(), g.plot().bottom());
  for (int step = 0; step <= 2 * half; ++step) {
    const double x = g.plot().left() + step / (2.0 * half) * g.plot().width();
    outline << QPointF(x, g.ToPixel(g.centre(), mask.HeightAt(left + step)).y());
  }
  outline << QPointF(g.plot().right(), g.plot().bottom());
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
    QPolygonF run;
    for (std::size_t i = start; i < std::min(end + 1, chart.arc.size()); ++i) {
      run << g.ToPixel(chart.arc[i].x(), chart.arc[i].y());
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
  painter.save();
  painter.setClipRect(g.plot());
  QPolygonF path;
  for (const SunPathPoint& p : chart.sun_path) path << g.ToPixel(p.azimuth, p.elevation);
  painter.setPen(QPen(kSun, 1.5, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  // Points more than a half turn apart across the chart's edge are not joined.
  for (qsizetype i = 1; i < path.size(); ++i) {
    if (std::fabs(path[i].x() - path[i - 1].x()) < g.plot().width() / 2) {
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
  painter.restore();
}

}  // namespace

void PaintChart(QPainter& painter, const QRectF& area, const SkyChart& chart,
                const HorizonMask& mask, int selected, int hovered) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(area, dishaim::ui::kButtonFace);
  const ChartGeometry g(area, chart.centre_azimuth);
  painter.fillRect(g.plot(), kSky);
  if (chart.problem != ChartProblem::kNone) {
    painter.setFont(FontFor(kMessageFont));
    painter.setPen(kInk);
    painter.drawText(g.plot().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                     ProblemText(chart));
    painter.restore();
    return;
  }
  PaintScales(painter, g, chart);
  PaintMask(painter, g, mask);

  PaintSunPath(painter, g, chart);
  PaintArc(painter, g, chart);

  // The satellites and their names.
  painter.setFont(FontFor(kLabelFont));
  const QFontMetricsF metrics(painter.font());
  for (int i = 0; i < static_cast<int>(chart.satellites.size()); ++i) {
    const SkySatellite& s = chart.satellites[i];
    const QRectF r = PointRect(g.ToPixel(s.azimuth, s.elevation));
    // Beyond a motor's travel, grey like the arc there.
    const bool unreachable = chart.motor_limit && std::fabs(s.motor_angle) > *chart.motor_limit;
    painter.setPen(QPen(s.hidden || unreachable ? kHiddenInk : kInk, 1));
    painter.setBrush(s.hidden ? QBrush(Qt::NoBrush)
                              : QBrush(unreachable ? kUnreachable : dishaim::ui::kDesktop));
    painter.drawEllipse(r);
    if (i == selected || i == hovered) {
      painter.setPen(QPen(i == selected ? kSelected : kInk, 1.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(r.adjusted(-3, -3, 3, 3));
    }
  }
  for (const LabelPlacement& label : PlaceLabels(chart, g, metrics)) {
    const SkySatellite& s = chart.satellites[label.satellite];
    painter.setPen(s.hidden ? kHiddenInk : (label.satellite == selected ? kSelected : kInk));
    if (label.leader) {
      const QPointF p = g.ToPixel(s.azimuth, s.elevation);
      painter.setPen(QPen(kHiddenInk, 0.5));
      painter.drawLine(QPointF(label.rect.center().x(), label.rect.bottom()),
                       QPointF(p.x(), p.y() - kPointRadius));
      painter.setPen(s.hidden ? kHiddenInk : (label.satellite == selected ? kSelected : kInk));
    }
    painter.drawText(label.rect, Qt::AlignCenter, s.name);
  }
  painter.setPen(QPen(kGrid.darker(130), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(g.plot());
  painter.restore();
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
    {
      QPainter painter(&image);
      PaintChart(painter, area, chart, mask);
    }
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
