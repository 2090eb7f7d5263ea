// A group frame drawn the classic way: an etched border whose caption sits
// on its top edge.
#pragma once

#include <QGroupBox>

namespace dishaim::ui {

// Children are placed by the window's table relative to the frame's outer
// top-left corner, so only the drawing differs from QGroupBox; the frame
// keeps QGroupBox's role and name for screen readers.
class FrameBox : public QGroupBox {
  Q_OBJECT

 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace dishaim::ui
