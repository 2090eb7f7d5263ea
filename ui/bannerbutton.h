// A push button with a flat face of one colour: the main window's title.
#pragma once

#include <QPushButton>

namespace dishaim::ui {

// Keeps the style's border and focus frame, but fills the face inside the
// border with one colour instead of the style's shaded face.
class BannerButton : public QPushButton {
  Q_OBJECT

 public:
  BannerButton(const QString& caption, const QColor& face, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace dishaim::ui
