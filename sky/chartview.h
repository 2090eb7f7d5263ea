// The sky chart in the window: hover for figures, click a dot or a name to
// select, drag to draw the obstructed horizon; the wheel and + and - zoom,
// the arrows, the right or middle button pan, 0 shows the whole arc.
#pragma once

#include <QPointF>
#include <QWidget>
#include <optional>

#include "chartpainter.h"
#include "horizonmask.h"
#include "paintjob.h"
#include "placings.h"
#include "skymodel.h"

namespace dishaim::sky {

class ChartView : public QWidget {
  Q_OBJECT

 public:
  ChartView(const SkyChart* chart, HorizonMask* mask, QWidget* parent = nullptr);

  void setSelected(int satellite);
  int selected() const { return selected_; }
  // The satellite whose dot or name the pointer rests on, or -1.
  int hovered() const { return hovered_; }
  // The chart was built anew: back to the whole arc, names placed again.
  void chartChanged();
  // The chart as laid out now: its geometry and names, placed when first
  // needed after a change of chart, size or view.
  const ChartLayout& chartLayout() const;
  const SkyRect& view() const { return view_; }
  void setView(const SkyRect& view);
  // Where placed names are kept between runs; none by default.
  void setPlacingFolder(const QString& folder) { placings_ = PlacingStore(folder); }
  // Closer (factor > 1) or farther about a point of the widget.
  void zoomAbout(double factor, const QPointF& position);
  // The place whose dot or name is under a position, or -1; the first
  // satellite there, or -1.
  int PlaceAt(const QPointF& position) const;
  int SatelliteAt(const QPointF& position) const;

  QSize sizeHint() const override { return QSize(720, 420); }
  QSize minimumSizeHint() const override { return QSize(360, 240); }

 signals:
  void satelliteClicked(int satellite);
  // The mask changed under the mouse; a stroke ends with strokeFinished.
  void maskEdited();
  void strokeFinished();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The layout is out of date: placed again when next painted or hit, and
  // what the pointer rests on found again.
  void LayOut();
  // Places the names for the present chart, size and view on another
  // thread, and paints the chart's pictures there, for the next layout to
  // take up if nothing has changed by then.
  void PlaceAhead();
  struct Placed {
    ChartLayout layout;
    ChartPainter::Pictures pictures;
  };
  // What was placed ahead, where it was placed for this chart, size and view.
  std::optional<Placed> TakeAhead() const;

  const SkyChart* chart_;
  HorizonMask* mask_;
  SkyRect view_;
  // Placed once per chart, size and view, when first needed: a run of
  // resize events places the names once; painting and hovering reuse it.
  // Before the first paint each size is placed ahead, on another thread.
  mutable ChartLayout layout_;
  mutable bool stale_ = true;
  unsigned chart_number_ = 0;  // counts the charts built, round again past the top
  struct Ahead {
    PaintJob<Placed> placed;
    QRectF area;
    SkyRect view;
    unsigned chart_number;
  };
  mutable std::optional<Ahead> ahead_;
  PlacingStore placings_;
  bool painted_ = false;
  mutable ChartPainter pictures_;
  int selected_ = -1;
  int hovered_ = -1;
  // The names moved under a pointer at rest: what it rests on is found
  // again as the chart is next painted, once they are placed.
  bool hover_stale_ = false;
  std::optional<QPointF> pan_from_;
  // A press on the open sky: a stroke once the mouse has moved.
  std::optional<QPointF> press_;
  std::optional<QPointF> last_sky_;
  bool stroking_ = false;
};

// The LNB seen from behind the dish, turned by the skew, with the way to turn.
class LnbView : public QWidget {
  Q_OBJECT

 public:
  explicit LnbView(QWidget* parent = nullptr);
  // NaN: nothing selected.
  void setSkew(double degrees);
  // A satellite heard only in circular polarisation: no skew to show.
  void setCircular();
  double skew() const { return skew_; }
  bool circular() const { return circular_; }
  QSize sizeHint() const override { return QSize(150, 150); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double skew_;
  bool circular_ = false;
};

}  // namespace dishaim::sky
