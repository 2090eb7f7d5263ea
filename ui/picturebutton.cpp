#include "picturebutton.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace dishaim::ui {

QPixmap Picture(const QString& path, qreal devicePixelRatio) {
  QString file = path;
  qreal scale = 1;
  if (devicePixelRatio > 1) {
    QString sharp = path;
    sharp.insert(sharp.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    if (QFile::exists(sharp)) {
      file = sharp;
      scale = 2;
    }
  }
  QPixmap pixmap;
  if (!QPixmapCache::find(file, &pixmap)) {
    pixmap.load(file);
    pixmap.setDevicePixelRatio(scale);
    QPixmapCache::insert(file, pixmap);
  }
  return pixmap;
}

PictureButton::PictureButton(const QString& picture, QSize size, QWidget* parent,
                             const QString& pressedPicture)
    : QPushButton(parent), picture_(picture), pressed_(pressedPicture), size_(size) {}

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
