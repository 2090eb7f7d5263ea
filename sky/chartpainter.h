// Drawing the sky chart: one painting code for the window and for files.
#pragma once

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <optional>
#include <vector>

#include "horizonmask.h"
#include "skymodel.h"

namespace dishaim::sky {

// Where the sky goes on the chart: azimuth across, centred on the direction
// the dish faces (the equator), elevation up from 0 at the horizon to 90.
class ChartGeometry {
 public:
  // Degrees of azimuth shown either side of the centre: the whole visible
  // arc, with room to draw the horizon beside it.
  static constexpr double kHalfSpan = 120;

  ChartGeometry(const QRectF& area, double centre_azimuth);

  // The sky part of the chart, inside the margins for the scales.
  QRectF plot() const { return plot_; }
  double centre() const { return centre_; }
  // Azimuth less the centre, in (-180, 180].
  double Offset(double azimuth) const;
  QPointF ToPixel(double azimuth, double elevation) const;
  // Azimuth in [0, 360) and elevation of a point in the plot; nullopt outside it.
  std::optional<QPointF> ToSky(const QPointF& pixel) const;

 private:
  QRectF plot_;
  double centre_;
};

// A satellite's point on the chart, as drawn and as hit by the mouse.
QRectF PointRect(const QPointF& centre);

struct LabelPlacement {
  int satellite;     // index into SkyChart::satellites
  QRectF rect;       // where its name is written
  bool leader;       // a line joins the name to its point
};

// Places the satellites' names so that none overlaps another or any point:
// beside its point where there is room, else stacked above it with a
// leader line, else left out (the table still lists it).
std::vector<LabelPlacement> PlaceLabels(const SkyChart& chart, const ChartGeometry& geometry,
                                        const QFontMetricsF& metrics);

// Paints the whole chart into `area`: the sky, the drawn horizon, the arc,
// the satellites with their names, the elevation scale and the true and
// magnetic compass scales along the horizon, or the chart's problem.
void PaintChart(QPainter& painter, const QRectF& area, const SkyChart& chart,
                const HorizonMask& mask, int selected = -1, int hovered = -1);

enum class ChartFileError { kNone, kUnknownKind, kNoMemory, kCannotWrite };

// Writes the chart as PNG or SVG by the file's extension, `size` pixels
// (the SVG says so in pixels too). The image is made in memory and the file
// replaced only once all of it is on disk, so a failure leaves any old file
// as it was; `error` then says why.
ChartFileError WriteChart(const QString& path, const SkyChart& chart, const HorizonMask& mask,
                          QSize size, QString* error);

}  // namespace dishaim::sky
