#include "bannerbutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace dishaim::ui {

BannerButton::BannerButton(const QString& caption, const QColor& face, QWidget* parent)
    : QPushButton(caption, parent) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Button, face);
  setPalette(palette);
}

void BannerButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  // The border is the style's outermost pixel all round; within it, one colour.
  painter.fillRect(rect().adjusted(1, 1, -1, -1), palette().button());
  painter.drawControl(QStyle::CE_PushButtonLabel, option);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace dishaim::ui
