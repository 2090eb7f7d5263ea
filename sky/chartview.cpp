#include "chartview.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QWheelEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <cmath>
#include <limits>
#include <numbers>

#include "chartpainter.h"
#include "colours.h"
#include "fonts.h"
#include "skywords.h"

namespace dishaim::sky {

namespace {

// Every satellite at a place, then the figures they share.
QString PlaceFigures(const SkyChart& chart, int place) {
  const SkyPlace& at = chart.places[static_cast<std::size_t>(place)];
  const SkySatellite& s = chart.satellites[at.first];
  QStringList names;
  for (int i = at.first; i < at.first + at.count; ++i) {
    names << QStringLiteral("%1  %2").arg(chart.satellites[i].name, chart.satellites[i].bands);
  }
  return QStringLiteral("%1\n%2\n方位角 %3　仰角 %4\n極化角 %5　磁方位角 %6°\n距離 %7 km%8")
      .arg(s.longitude, names.join(QLatin1Char('\n')), s.azimuth_text, s.elevation_text)
      .arg(SkewWords(s))
      .arg(FixedText(s.bearing, 2))
      .arg(FixedText(s.range_km, 1))
      .arg(s.hidden ? QStringLiteral("\n被遮蔽") : QString());
}

}  // namespace

ChartView::ChartView(const SkyChart* chart, HorizonMask* mask, QWidget* parent)
    : QWidget(parent), chart_(chart), mask_(mask) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setObjectName(QStringLiteral("chart"));
  setAccessibleName(QStringLiteral("天空圖"));
  setAccessibleDescription(QStringLiteral("同步軌道與衛星在天空中的位置；右方的表格列出相同的內容"));
  setCursor(Qt::CrossCursor);
}

void ChartView::setSelected(int satellite) {
  if (selected_ == satellite) return;
  selected_ = satellite;
  update();
}

void ChartView::chartChanged() {
  ++chart_number_;
  view_ = FitArc(*chart_);
  LayOut();
  // Its satellites are counted anew.
  hovered_ = -1;
}

void ChartView::setView(const SkyRect& view) {
  if (view == view_) return;
  view_ = view;
  LayOut();
}

void ChartView::zoomAbout(double factor, const QPointF& position) {
  const ChartGeometry& g = chartLayout().geometry;
  const QPointF sky = g.ToSkyClamped(position);
  setView(Zoomed(view_, FitArc(*chart_), factor, QPointF(g.Offset(sky.x()), sky.y())));
}

void ChartView::LayOut() {
  stale_ = true;
  // The names move, and a name under the pointer may now be another's.
  if (hovered_ >= 0) QToolTip::hideText();
  hover_stale_ = true;
  pictures_.Forget();
  update();
}

void ChartView::PlaceAhead() {
  // The job's own copy of the chart: the window may build another meanwhile.
  ahead_ = Ahead{PaintJob<Placed>([chart = *chart_, names = MeasureNames(*chart_), area = QRectF(rect()),
                                    view = view_, placings = placings_,
                                    pictures = ChartPainter::Blank(size(), devicePixelRatioF())]() mutable {
                   Placed placed{placings.LayOut(chart, names, area, view), std::move(pictures)};
                   ChartPainter::Draw(placed.pictures, placed.layout, chart);
                   return placed;
                 }),
                 rect(), view_, chart_number_};
}

std::optional<ChartView::Placed> ChartView::TakeAhead() const {
  if (!ahead_) return std::nullopt;
  Ahead ahead = std::move(*ahead_);
  ahead_.reset();
  Placed placed = ahead.placed.get();
  if (ahead.area != QRectF(rect()) || ahead.view != view_ || ahead.chart_number != chart_number_) return std::nullopt;
  return placed;
}

const ChartLayout& ChartView::chartLayout() const {
  if (stale_) {
    if (std::optional<Placed> ahead = TakeAhead()) {
      layout_ = std::move(ahead->layout);
      pictures_.Take(std::move(ahead->pictures));
    } else {
      layout_ = placings_.LayOut(*chart_, MeasureNames(*chart_), rect(), view_);
    }
    stale_ = false;
  }
  return layout_;
}

int ChartView::PlaceAt(const QPointF& position) const { return chartLayout().PlaceAt(*chart_, position); }

int ChartView::SatelliteAt(const QPointF& position) const {
  const int place = PlaceAt(position);
  return place < 0 ? -1 : chart_->places[static_cast<std::size_t>(place)].first;
}

void ChartView::paintEvent(QPaintEvent*) {
  painted_ = true;
  if (hover_stale_) {
    hover_stale_ = false;
    hovered_ = underMouse() ? SatelliteAt(mapFromGlobal(QCursor::pos())) : -1;
  }
  QPainter painter(this);
  pictures_.Paint(painter, chartLayout(), *chart_, *mask_, selected_, hovered_);
}

void ChartView::resizeEvent(QResizeEvent*) {
  LayOut();
  // Sized as it is first shown: the names are placed on another core while
  // Qt shows the rest of the window.
  if (!painted_) PlaceAhead();
}

void ChartView::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  zoomAbout(std::pow(1.25, notches), event->position());
}

void ChartView::keyPressEvent(QKeyEvent* event) {
  const QPointF middle = chartLayout().geometry.plot().center();
  const double stepX = view_.Width() / 8, stepY = view_.Height() / 8;
  const SkyRect whole = FitArc(*chart_);
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      zoomAbout(1.5, middle);
      break;
    case Qt::Key_Minus:
      zoomAbout(1 / 1.5, middle);
      break;
    case Qt::Key_0:
    case Qt::Key_Home:
      setView(whole);
      break;
    case Qt::Key_Left:
      setView(Panned(view_, whole, -stepX, 0));
      break;
    case Qt::Key_Right:
      setView(Panned(view_, whole, stepX, 0));
      break;
    case Qt::Key_Up:
      setView(Panned(view_, whole, 0, stepY));
      break;
    case Qt::Key_Down:
      setView(Panned(view_, whole, 0, -stepY));
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

void ChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
    pan_from_ = event->position();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  // A dot or a name is its satellite's: it selects, and never starts a stroke.
  const int hit = SatelliteAt(event->position());
  if (hit >= 0) {
    emit satelliteClicked(hit);
    return;
  }
  press_ = event->position();
  last_sky_ = chartLayout().geometry.ToSky(event->position());
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
  const ChartGeometry& g = chartLayout().geometry;
  if (pan_from_) {
    const QPointF moved = event->position() - *pan_from_;
    const double perX = g.plot().width() > 0 ? view_.Width() / g.plot().width() : 0;
    const double perY = g.plot().height() > 0 ? view_.Height() / g.plot().height() : 0;
    pan_from_ = event->position();
    setView(Panned(view_, FitArc(*chart_), -moved.x() * perX, moved.y() * perY));
    return;
  }
  if (press_ && chart_->problem == ChartProblem::kNone) {
    // Beyond the plot the stroke follows its edge: below it, the horizon.
    const QPointF sky = g.ToSkyClamped(event->position());
    if (!stroking_ && (event->position() - *press_).manhattanLength() >= 3) {
      stroking_ = true;
      mask_->BeginStroke();
    }
    if (stroking_) {
      const QPointF from = last_sky_ ? *last_sky_ : sky;
      mask_->DrawSegment(from.x(), from.y(), sky.x(), sky.y());
      last_sky_ = sky;
      emit maskEdited();
      update();
    }
    return;
  }
  const int hit = SatelliteAt(event->position());
  if (hit != hovered_) {
    hovered_ = hit;
    update();
  }
  if (hit >= 0) {
    QToolTip::showText(event->globalPosition().toPoint(), PlaceFigures(*chart_, PlaceOf(*chart_, hit)),
                       this);
  } else {
    QToolTip::hideText();
  }
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
    pan_from_.reset();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const bool stroked = stroking_;
  press_.reset();
  last_sky_.reset();
  stroking_ = false;
  if (stroked) emit strokeFinished();
}

void ChartView::leaveEvent(QEvent*) {
  if (hovered_ != -1) {
    hovered_ = -1;
    update();
  }
}

LnbView::LnbView(QWidget* parent)
    : QWidget(parent), skew_(std::numeric_limits<double>::quiet_NaN()) {
  setObjectName(QStringLiteral("lnb"));
  setAccessibleName(QStringLiteral("極化角圖"));
  setMinimumSize(120, 120);
}

void LnbView::setCircular() {
  skew_ = std::numeric_limits<double>::quiet_NaN();
  circular_ = true;
  setAccessibleDescription(QStringLiteral("圓極化：高頻頭不必轉"));
  update();
}

void LnbView::setSkew(double degrees) {
  skew_ = degrees;
  circular_ = false;
  setAccessibleDescription(
      std::isnan(degrees)
          ? QString()
          : TurnOf(degrees, 2) == Turn::kNone
          ? QStringLiteral("從天線背後看，高頻頭不必轉")
          : QStringLiteral("從天線背後看，高頻頭%1轉 %2 度")
                .arg(TurnText(TurnOf(degrees, 2)), QString::fromStdString(FormatFixed(std::fabs(degrees), 2))));
  update();
}

void LnbView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), dishaim::ui::kButtonFace);
  const double size = std::min(width(), height()) - 24;
  const QPointF c(width() / 2.0, height() / 2.0 - 6);
  p.setFont(dishaim::ui::FontFor({"新細明體", 9, false}));
  if (std::isnan(skew_)) {
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
               circular_ ? QStringLiteral("圓極化\n高頻頭不必轉") : QStringLiteral("請選一顆衛星"));
    return;
  }
  // The unturned position, straight up, dashed.
  p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
  p.drawLine(c + QPointF(0, -size / 2), c + QPointF(0, size / 2));
  // The turn, as an arc with an arrowhead, clockwise on screen for +.
  const QRectF ring(c.x() - size / 2 + 6, c.y() - size / 2 + 6, size - 12, size - 12);
  QPainterPath turn;
  turn.arcMoveTo(ring, 90);
  turn.arcTo(ring, 90, -skew_);
  p.setPen(QPen(QColor(200, 0, 0), 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(turn);
  const double end = (90 - skew_) * std::numbers::pi / 180;
  const QPointF tip(c.x() + ring.width() / 2 * std::cos(end), c.y() - ring.height() / 2 * std::sin(end));
  const double tangent = end + (skew_ >= 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2);
  const QPointF along(std::cos(tangent), -std::sin(tangent));
  const QPointF across(-along.y(), along.x());
  p.setBrush(QColor(200, 0, 0));
  p.drawPolygon(QPolygonF() << tip + along * 7 << tip + across * 4 << tip - across * 4);
  // The LNB body and its feed, turned by the skew.
  p.save();
  p.translate(c);
  p.rotate(skew_);
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(QColor(240, 240, 240));
  p.drawRoundedRect(QRectF(-size / 6, -size / 3, size / 3, size * 2 / 3), 4, 4);
  p.setBrush(dishaim::ui::kDesktop);
  p.drawEllipse(QPointF(0, 0), size / 9, size / 9);
  p.drawLine(QPointF(0, -size / 3), QPointF(0, -size / 3 - 8));  // the connector's side
  p.restore();
  p.setPen(Qt::black);
  p.drawText(QRectF(0, height() - 22, width(), 20), Qt::AlignCenter,
             QStringLiteral("%1° %2").arg(SignedText(skew_), TurnText(TurnOf(skew_, 2))).trimmed());
}

}  // namespace dishaim::sky
