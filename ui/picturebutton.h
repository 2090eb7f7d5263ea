// A push button that shows a picture instead of a caption.
#pragma once

#include <QPixmap>
#include <QPushButton>

namespace dishaim::ui {

// A picture from resources for a screen of the given scale: its drawn 2x
// variant ("name@2x.png") on a high-DPI screen, else the picture itself.
// Decoded on first use and cached.
QPixmap Picture(const QString& path, qreal devicePixelRatio);

// The picture is drawn at its own pixel size, centred on the button and
// clipped by the button's face where it is larger; while the button is held
// down it shows the pressed picture, if it has one. Both come from
// resources with their @2x variants, so they stay crisp on high-DPI screens.
class PictureButton : public QPushButton {
  Q_OBJECT

 public:
  // The picture's size is read from the picture itself.
  explicit PictureButton(const QString& picture, QWidget* parent = nullptr);

  // The picture shown while the button is held down.
  void SetPressedPicture(const QString& picture) { pressed_ = picture; }
  QSize PictureSize() const { return size_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString picture_;
  QString pressed_;
  QSize size_;
};

}  // namespace dishaim::ui
