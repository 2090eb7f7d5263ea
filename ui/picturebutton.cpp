#include "picturebutton.h"

#include <QFile>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace dishaim::ui {

QIcon Picture(const QString& path) {
  // Qt adds the 2x file by itself only when the primary screen is 2x.
  QIcon icon;
  icon.addFile(path);
  QString sharp = path;
  sharp.insert(sharp.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
  if (QFile::exists(sharp)) icon.addFile(sharp);
  return icon;
}

PictureButton::PictureButton(const QString& picture, QSize size, QWidget* parent,
                             const QString& pressedPicture)
    : QPushButton(parent), picture_(Picture(picture)), size_(size) {
  if (!pressedPicture.isEmpty()) pressed_ = Picture(pressedPicture);
}

void PictureButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButtonBevel, option);

  const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  const QIcon& icon = isDown() && !pressed_.isNull() ? pressed_ : picture_;
  const QPixmap pixmap = icon.pixmap(size_, devicePixelRatioF());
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
