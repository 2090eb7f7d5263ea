#include "framebox.h"

#include <QPainter>

namespace dishaim::ui {

void FrameBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFontMetrics metrics(font());
  // The border runs through the middle of the caption.
  const QRect border = rect().adjusted(0, metrics.height() / 2, -1, -1);
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(border.adjusted(0, 0, -1, -1));
  p.setPen(palette().color(QPalette::Light));
  p.drawRect(border.adjusted(1, 1, 0, 0));

  if (title().isEmpty()) return;
  const QRect caption(6, 0, metrics.horizontalAdvance(title()) + 2, metrics.height());
  p.fillRect(caption, palette().window());
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                           QPalette::WindowText));
  p.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, title());
}

}  // namespace dishaim::ui
