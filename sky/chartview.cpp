#include "chartview.h"

#include <QMouseEvent>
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

QString SatelliteFigures(const SkySatellite& s) {
  return QStringLiteral("%1  %2\n方位角 %3　仰角 %4\n極化角 %5　磁方位角 %6°\n距離 %7 km%8")
      .arg(s.name, s.longitude, s.azimuth_text, s.elevation_text)
      .arg(SkewText(s.skew))
      .arg(FixedText(s.bearing, 2))
      .arg(FixedText(s.range_km, 1))
      .arg(s.hidden ? QStringLiteral("\n被遮蔽") : QString());
}

}  // namespace

ChartView::ChartView(const SkyChart* chart, HorizonMask* mask, QWidget* parent)
    : QWidget(parent), chart_(chart), mask_(mask) {
  setMouseTracking(true);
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

int ChartView::SatelliteAt(const QPointF& position) const {
  const ChartGeometry g(rect(), chart_->centre_azimuth);
  int best = -1;
  double nearest = 7 * 7;  // pixels, squared
  for (int i = 0; i < static_cast<int>(chart_->satellites.size()); ++i) {
    const SkySatellite& s = chart_->satellites[i];
    const QPointF d = g.ToPixel(s.azimuth, s.elevation) - position;
    const double distance = QPointF::dotProduct(d, d);
    if (distance <= nearest) {
      nearest = distance;
      best = i;
    }
  }
  return best;
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintChart(painter, rect(), *chart_, *mask_, selected_, hovered_);
}

void ChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int hit = SatelliteAt(event->position());
  if (hit >= 0) {
    emit satelliteClicked(hit);
    return;
  }
  press_ = event->position();
  last_sky_ = ChartGeometry(rect(), chart_->centre_azimuth).ToSky(event->position());
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
  if (press_ && chart_->problem == ChartProblem::kNone) {
    const ChartGeometry g(rect(), chart_->centre_azimuth);
    const std::optional<QPointF> sky = g.ToSky(event->position());
    if (!stroking_ && (event->position() - *press_).manhattanLength() >= 3) {
      stroking_ = true;
      mask_->BeginStroke();
    }
    if (stroking_ && sky) {
      const QPointF from = last_sky_ ? *last_sky_ : *sky;
      mask_->DrawSegment(from.x(), from.y(), sky->x(), sky->y());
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
    QToolTip::showText(event->globalPosition().toPoint(), SatelliteFigures(chart_->satellites[hit]),
                       this);
  } else {
    QToolTip::hideText();
  }
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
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

void LnbView::setSkew(double degrees) {
  skew_ = degrees;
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
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("請選一顆衛星"));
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
