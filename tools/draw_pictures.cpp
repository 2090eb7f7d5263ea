// Draws every picture dishaim shows: the icon at each size, the hand cursor,
// the four button labels and the About panel, at 1x and 2x for high-DPI
// screens. All are vector drawings with Qt's painter, so anyone can draw
// them again:
//
//   build/tools/draw_pictures assets/pictures
//
// (the `pictures` build target does exactly this). The outputs are committed.
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>

#include "dishaim/version.h"

namespace {

// Windows Classic button face: the labels sit on it.
constexpr QRgb kButtonFace = qRgb(212, 208, 200);
const QString kMing = QStringLiteral("AR PL UMing TW");
const QString kKai = QStringLiteral("AR PL UKai TW");

QString g_outDir;

bool Save(const QImage& image, const QString& name) {
  const QString path = g_outDir + QLatin1Char('/') + name;
  if (!image.save(path)) {
    std::fprintf(stderr, "draw_pictures: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

// Draws `paint` on a width x height canvas (logical pixels) at 1x and 2x,
// saved as name.png and name@2x.png.
bool SaveAtBothScales(const QString& name, int width, int height, QRgb ground,
                      const std::function<void(QPainter&)>& paint) {
  for (const int scale : {1, 2}) {
    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    paint(p);
    p.end();
    const QString file = scale == 1 ? name + QStringLiteral(".png")
                                    : name + QStringLiteral("@2x.png");
    if (!Save(image, file)) return false;
  }
  return true;
}

// --- The satellite dish, shared by the icon and the About panel ----------

// A dish in a unit box (0..1), facing up and to the right: the reflector,
// the feed arm with its horn, and the post. `line` is the outline width.
void DrawDish(QPainter& p, const QRectF& box, const QColor& fill,
              const QColor& outline, qreal line) {
  p.save();
  p.translate(box.topLeft());
  p.scale(box.width(), box.height());
  const qreal w = line / box.width();
  QPen pen(outline, w);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);

  // Post and foot.
  p.setPen(pen);
  p.setBrush(fill);
  p.drawPolygon(QPolygonF({{0.44, 0.62}, {0.56, 0.62}, {0.62, 0.88}, {0.38, 0.88}}));
  p.drawRect(QRectF(0.24, 0.86, 0.52, 0.08));

  // The reflector: a bowl tilted towards the upper right.
  p.save();
  p.translate(0.42, 0.46);
  p.rotate(35);
  QPainterPath bowl;
  bowl.moveTo(-0.40, 0);
  bowl.cubicTo(-0.36, 0.30, 0.36, 0.30, 0.40, 0);
  bowl.cubicTo(0.30, -0.07, -0.30, -0.07, -0.40, 0);
  p.drawPath(bowl);
  // Feed arm and horn, out along the axis.
  p.drawLine(QPointF(0, 0.12), QPointF(0, -0.36));
  p.drawRect(QRectF(-0.06, -0.46, 0.12, 0.10));
  p.restore();
  p.restore();
}

// --- Icon ------------------------------------------------------------------

void PaintIcon(QPainter& p, int size) {
  const qreal s = size;
  const qreal edge = qMax<qreal>(1, s / 16);
  p.fillRect(QRectF(0, 0, s, s), QColor(255, 0, 0));             // red edge
  p.fillRect(QRectF(edge, edge, s - 2 * edge, s - 2 * edge), QColor(0, 0, 128));  // blue
  const qreal margin = edge + s * 0.08;
  DrawDish(p, QRectF(margin, margin, s - 2 * margin, s - 2 * margin), Qt::white,
           Qt::white, qMax<qreal>(1, s / 24));
}

// The standard 16-colour palette, for the classic 32 x 32 icon.
QImage ToSixteenColours(const QImage& image) {
  const QList<QRgb> vga = {
      qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
      qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
      qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
      qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
  return image.convertToFormat(QImage::Format_Indexed8, vga, Qt::ThresholdDither);
}

bool DrawIcons() {
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The small sizes stay crisp without antialiasing.
    p.setRenderHint(QPainter::Antialiasing, size > 32);
    PaintIcon(p, size);
    p.end();
    if (size == 32) {
      const QImage classic = ToSixteenColours(image);
      if (!Save(classic, QStringLiteral("icon.png")) || !Save(classic, QStringLiteral("icon.ico"))) {
        return false;
      }
    }
    if (!Save(image, QStringLiteral("icon-%1.png").arg(size))) return false;
  }
  return true;
}

// --- Hand cursor -----------------------------------------------------------

// An open hand, white with a black outline on a transparent ground, in a
// 32 x 32 grid; the hot spot (7, 20) is the tip of the thumb.
QPainterPath HandShape() {
  QPainterPath hand;
  hand.setFillRule(Qt::WindingFill);
  hand.addRoundedRect(QRectF(10, 13, 15, 15), 4, 4);             // palm
  hand.addRoundedRect(QRectF(10, 5, 3.5, 12), 1.75, 1.75);       // fingers
  hand.addRoundedRect(QRectF(14, 3, 3.5, 14), 1.75, 1.75);
  hand.addRoundedRect(QRectF(18, 4, 3.5, 13), 1.75, 1.75);
  hand.addRoundedRect(QRectF(22, 7, 3.5, 11), 1.75, 1.75);
  QPainterPath thumb;                                             // thumb
  thumb.moveTo(7, 20);
  thumb.cubicTo(6.5, 18.5, 8, 17, 9.5, 17.5);
  thumb.lineTo(12.5, 20.5);
  thumb.lineTo(11.5, 25.5);
  thumb.closeSubpath();
  return hand.united(thumb).simplified();
}

bool DrawCursor() {
  for (const int scale : {1, 2}) {
    QImage image(32 * scale, 32 * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);  // monochrome: no grey
    p.scale(scale, scale);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(HandShape());
    // Creases between the fingers.
    p.drawLine(QPointF(13.5, 13), QPointF(13.5, 16));
    p.drawLine(QPointF(17.5, 13), QPointF(17.5, 16));
    p.drawLine(QPointF(21.5, 13), QPointF(21.5, 16));
    p.end();
    const QImage mono = image.convertToFormat(QImage::Format_Indexed8,
                                              {qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)},
                                              Qt::ThresholdDither | Qt::ThresholdAlphaDither);
    if (!Save(mono, scale == 1 ? QStringLiteral("hand.png") : QStringLiteral("hand@2x.png"))) {
      return false;
    }
  }
  return true;
}

// --- Button labels ---------------------------------------------------------

bool DrawLabel(const QString& name, const QString& text, int width, int height) {
  return SaveAtBothScales(name, width, height, kButtonFace, [&](QPainter& p) {
    // As large as the height allows, smaller where the text is wide.
    QFont font(kMing);
    font.setBold(true);
    for (int size = height - 6; size > 6; --size) {
      font.setPixelSize(size);
      if (QFontMetricsF(font).horizontalAdvance(text) <= width - 4) break;
    }
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 0, width, height), Qt::AlignCenter, text);
  });
}

// --- About panel -----------------------------------------------------------

void PaintAboutPanel(QPainter& p, bool pressed) {
  constexpr int kW = 376, kH = 228;
  const QColor ink(24, 32, 64);
  p.fillRect(QRectF(0, 0, kW, kH), QColor(kButtonFace));
  p.setPen(QPen(QColor(128, 128, 128), 1));
  p.drawRect(QRectF(0.5, 0.5, kW - 1, kH - 1));

  // Title line and version.
  QFont title(kKai);
  title.setPixelSize(20);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(0, 0, 128));
  p.drawText(QRectF(8, 8, kW - 16, 28), Qt::AlignCenter,
             QStringLiteral("同步衛星接收天線方位角／仰角計算"));
  QFont body(kMing);
  body.setPixelSize(12);
  p.setFont(body);
  p.setPen(ink);
  p.drawText(QRectF(8, 36, kW - 16, 16), Qt::AlignCenter, QStringLiteral("版本 " DISHAIM_VERSION_TEXT));
  p.setPen(QPen(QColor(128, 128, 128), 1));
  p.drawLine(QPointF(12, 56.5), QPointF(kW - 12, 56.5));

  // The dish on its yellow ground.
  const QRectF picture(14, 66, 104, 104);
  p.fillRect(picture, QColor(255, 236, 96));
  p.setPen(QPen(QColor(160, 120, 0), 1));
  p.drawRect(picture.adjusted(0.5, 0.5, -0.5, -0.5));
  // A satellite in the corner of the sky.
  p.setPen(QPen(QColor(0, 0, 128), 1.2));
  p.setBrush(QColor(0, 0, 128));
  p.drawRect(QRectF(96, 74, 8, 6));
  p.drawLine(QPointF(88, 77), QPointF(112, 77));
  DrawDish(p, picture.adjusted(10, 14, -14, -6), Qt::white, QColor(40, 40, 40), 2);

  // What the program is for.
  p.setFont(body);
  p.setPen(ink);
  p.drawText(QRectF(130, 66, 234, 66), Qt::TextWordWrap,
             QStringLiteral("本程式讓衛星電視接收愛好者，不必再查閱圖表，"
                            "只要輸入衛星與天線所在的經緯度，"
                            "就能算出接收天線對準衛星的方位角與仰角。"));
  QFont small(kMing);
  small.setPixelSize(11);
  p.setFont(small);
  p.drawText(QRectF(130, 134, 234, 14), Qt::AlignLeft,
             QStringLiteral("聯絡：" DISHAIM_CONTACT_ADDRESS));

  // The notice block.
  const QRectF notice(12, 178, 262, 40);
  p.setPen(QPen(QColor(128, 128, 128), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(notice.adjusted(0.5, 0.5, -0.5, -0.5));
  p.setPen(ink);
  p.drawText(notice.adjusted(6, 3, -6, -3), Qt::TextWordWrap,
             QStringLiteral("注意：計算結果僅供參考。架設天線時請注意"
                            "安全，並以實際訊號強度微調指向。"));

  // The drawn button, raised or pressed.
  const QRectF button(286, 184, 76, 28);
  const QColor light = pressed ? QColor(64, 64, 64) : Qt::white;
  const QColor dark = pressed ? Qt::white : QColor(64, 64, 64);
  p.fillRect(button, QColor(kButtonFace));
  p.setPen(QPen(light, 1));
  p.drawLine(button.topLeft() + QPointF(0.5, 0.5), button.topRight() + QPointF(-0.5, 0.5));
  p.drawLine(button.topLeft() + QPointF(0.5, 0.5), button.bottomLeft() + QPointF(0.5, -0.5));
  p.setPen(QPen(dark, 1));
  p.drawLine(button.bottomLeft() + QPointF(0.5, -0.5), button.bottomRight() + QPointF(-0.5, -0.5));
  p.drawLine(button.topRight() + QPointF(-0.5, 0.5), button.bottomRight() + QPointF(-0.5, -0.5));
  QFont label(kMing);
  label.setPixelSize(14);
  label.setBold(true);
  p.setFont(label);
  p.setPen(Qt::black);
  const QPointF shift = pressed ? QPointF(1, 1) : QPointF(0, 0);
  p.drawText(button.translated(shift), Qt::AlignCenter, QStringLiteral("已了解"));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_pictures OUTPUT_DIR\n");
    return 2;
  }
  g_outDir = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(g_outDir)) {
    std::fprintf(stderr, "draw_pictures: cannot create %s\n", argv[1]);
    return 1;
  }
  const bool ok =
      DrawIcons() && DrawCursor() &&
      DrawLabel(QStringLiteral("label-cacul"), QStringLiteral("計 算"), 76, 20) &&
      DrawLabel(QStringLiteral("label-exit"), QStringLiteral("離 開"), 76, 21) &&
      DrawLabel(QStringLiteral("label-clear"), QStringLiteral("清 除"), 71, 23) &&
      DrawLabel(QStringLiteral("label-about"), QStringLiteral("關於本程序"), 77, 26) &&
      SaveAtBothScales(QStringLiteral("about"), 376, 228, kButtonFace,
                       [](QPainter& p) { PaintAboutPanel(p, false); }) &&
      SaveAtBothScales(QStringLiteral("about-pressed"), 376, 228, kButtonFace,
                       [](QPainter& p) { PaintAboutPanel(p, true); });
  return ok ? 0 : 1;
}
