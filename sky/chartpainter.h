// Drawing the sky chart: one painting code for the window and for files.
#pragma once

#include <QFontMetricsF>
#include <QLineF>
#include <QPolygonF>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <optional>
#include <vector>

#include "horizonmask.h"
#include "skymodel.h"

namespace dishaim::sky {

// The part of the sky a chart shows: azimuth as an offset from the centre
// (degrees, left to right on the chart) and elevation (degrees, bottom to top).
struct SkyRect {
  double left = -120, right = 120, bottom = 0, top = 90;
  double Width() const { return right - left; }
  double Height() const { return top - bottom; }
  bool operator==(const SkyRect&) const = default;
};

// The whole visible arc, with room round it for the names: the chart's
// first view of a site. A low arc fills the chart as a high one does.
SkyRect FitArc(const SkyChart& chart);

// `view` brought `factor` times closer (below 1: farther) about the sky
// point `about` (offset, elevation), or moved by (dx, dy) degrees; never
// beyond `whole`, nor closer than a few degrees across.
SkyRect Zoomed(const SkyRect& view, const SkyRect& whole, double factor, QPointF about);
SkyRect Panned(const SkyRect& view, const SkyRect& whole, double dx, double dy);

// Where the sky goes on the chart: azimuth across, centred on the direction
// the dish faces (the equator), elevation up, over the part `view` shows.
class ChartGeometry {
 public:
  ChartGeometry(const QRectF& area, double centre_azimuth, const SkyRect& view = {});

  // The sky part of the chart, inside the margins for the scales and legend.
  QRectF plot() const { return plot_; }
  double centre() const { return centre_; }
  const SkyRect& view() const { return view_; }
  // Azimuth less the centre, in (-180, 180].
  double Offset(double azimuth) const;
  QPointF ToPixel(double azimuth, double elevation) const;
  // Azimuth in [0, 360) and elevation of a point in the plot; nullopt outside it.
  std::optional<QPointF> ToSky(const QPointF& pixel) const;
  // The same for any point, taken to the plot's nearest edge first; below
  // the plot is the horizon when the plot reaches down to it.
  QPointF ToSkyClamped(const QPointF& pixel) const;
  // Degrees between numbered grid lines: readable steps for the view.
  double ElevationStep() const;
  double AzimuthStep() const;

 private:
  QRectF plot_;
  double centre_;
  SkyRect view_;
};

// A place's dot on the chart, as drawn and as hit by the mouse.
QRectF PointRect(const QPointF& centre);

// A place's name on the chart: a box turned to run square from the arc
// where names are crowded (its margin keeps two names from reading as
// one), and the leader line from the dot's edge to the box, empty when
// the name sits by its dot.
struct PlaceLabel {
  int place = -1;  // index into SkyChart::places
  QString text;
  QPointF centre;
  QSizeF size;
  double angle = 0;  // degrees the text is turned, clockwise on the screen
  QLineF leader;
  bool HasLeader() const { return !leader.isNull(); }
  // The box's corners, and the upright rectangle round them.
  QPolygonF Outline() const;
  QRectF Bounds() const { return Outline().boundingRect(); }
};

// The names of every place in the plot: none overlaps another name or any
// dot, no leader crosses another or runs through another place's dot or
// name, and no leader is longer than kLongestLeader. A name that finds no
// such room is left out (the table still lists it).
inline constexpr double kLongestLeader = 115;
// The number of the rules names are placed by: counted up with any change
// to where a name may go, so that a placing kept by other rules is never
// read back.
inline constexpr int kPlacingRules = 1;
std::vector<PlaceLabel> PlaceLabels(const SkyChart& chart, const ChartGeometry& geometry,
                                    const QFontMetricsF& metrics);

// The chart laid out for a size and view: made once, then painted and hit
// by the mouse as often as needed.
struct ChartLayout {
  ChartGeometry geometry{QRectF(), 180};
  std::vector<PlaceLabel> labels;
  std::vector<int> label_of;  // for each place, its index into labels, or -1

  // The place whose dot or name is under a pixel, or -1.
  int PlaceAt(const SkyChart& chart, const QPointF& pixel) const;
};
ChartLayout LayOutChart(const SkyChart& chart, const QRectF& area, const SkyRect& view);
// The same over the whole arc.
ChartLayout LayOutChart(const SkyChart& chart, const QRectF& area);

// Every place's name and its length on the chart. Fonts are the GUI
// thread's: the names are measured there, and may then be placed on any.
struct PlaceNames {
  std::vector<QString> texts;
  std::vector<double> lengths;  // pixels, margins included
  double breadth = 0;           // of every name, margins included
};
PlaceNames MeasureNames(const SkyChart& chart);
// LayOutChart with the names measured beforehand, on any thread.
ChartLayout LayOutChart(const SkyChart& chart, const PlaceNames& names, const QRectF& area, const SkyRect& view);
// The layout of names placed before for this chart, area and view.
ChartLayout LaidOutChart(const SkyChart& chart, const QRectF& area, const SkyRect& view,
                         std::vector<PlaceLabel> labels);

// Paints the whole chart: the legend, the sky, the drawn horizon, the arc,
// the places with their names, the elevation scale and the true and
// magnetic compass scales along the horizon, or the chart's problem.
// `selected` and `hovered` are satellites; their place is marked.
void PaintChart(QPainter& painter, const ChartLayout& layout, const SkyChart& chart,
                const HorizonMask& mask, int selected = -1, int hovered = -1);
// The same, kept as pictures between paints over one layout: what lies
// under the drawn horizon and what lies over it. A repaint while the horizon
// is drawn, or as the mouse hovers, then draws only the horizon and the
// marks. The pictures are made again when the size changes or after Forget,
// both at once on Qt's pool (see PaintJob), or taken as drawn beforehand.
class ChartPainter {
 public:
  struct Pictures {
    QImage under, over;
    std::vector<bool> hidden;  // each satellite's, as the upper picture shows it
  };
  // Blank pictures for a chart of `size` pixels at `ratio` device pixels a
  // pixel. Made on the GUI thread: a new image takes the screen's
  // resolution, which sets the size fonts are drawn at.
  static Pictures Blank(QSizeF size, qreal ratio);
  // Blank pictures of the layout's size painted with the chart as laid
  // out, on any thread; quickest in a PaintJob. A chart with a problem has
  // none.
  static void Draw(Pictures& pictures, const ChartLayout& layout, const SkyChart& chart);
  // Pictures drawn for the layout painted next, after Forget.
  void Take(Pictures pictures);

  void Paint(QPainter& painter, const ChartLayout& layout, const SkyChart& chart, const HorizonMask& mask,
             int selected = -1, int hovered = -1);
  // The layout or the chart changed.
  void Forget() { valid_ = false; }

 private:
  Pictures pictures_;
  bool valid_ = false;
};

// Lays out and paints the whole arc into `area`.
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
