#include "picturebutton.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace dishaim::ui {

QPixmap Picture(const QString& path, qreal devicePixelRatio) {
  const bool sharp = devicePixelRatio > 1;
  const QString key = sharp ? path + QStringLiteral("@2x") : path;
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  QString file = path;
  if (sharp) {
    file.insert(file.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    if (!QFile::exists(file)) file = path;
  }
  pixmap.load(file);
  pixmap.setDevicePixelRatio(file == path ? 1 : 2);
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

PictureButton::PictureButton(const QString& picture, QWidget* parent)
    // Only the header is read here; the picture is decoded on first paint.
    : QPushButton(parent), picture_(picture), size_(QImageReader(picture).size()) {}

void PictureButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButtonBevel, option);

  const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  const QString& picture = isDown() && !pressed_.isEmpty() ? pressed_ : picture_;
  const QPixmap pixmap = Picture(picture, devicePixelRatioF());
  QRect target(QPoint(0, 0), size_);
  target.moveCenter(rect().center());
  painter.setClipRect(face);
  painter.drawPixmap(target, pixmap);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = face;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace dishaim::ui
