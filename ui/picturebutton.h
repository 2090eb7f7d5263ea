// A push button that shows a picture instead of a caption.
#pragma once

#include <QIcon>
#include <QPushButton>

namespace dishaim::ui {

// A picture from resources with its drawn 2x variant ("name@2x.png"), so
// that each screen, whatever its scale, gets the sharper of the two.
QIcon Picture(const QString& path);

// The picture is drawn at its own pixel size, centred on the button and
// clipped by the button's face where it is larger; while the button is held
// down it shows the pressed picture, if it has one. Both come from
// resources with their @2x variants, so they stay crisp on high-DPI screens.
class PictureButton : public QPushButton {
  Q_OBJECT

 public:
  PictureButton(const QString& picture, QSize size, QWidget* parent = nullptr,
                const QString& pressedPicture = {});

  QSize pictureSize() const { return size_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QIcon picture_;
  QIcon pressed_;
  QSize size_;
};

}  // namespace dishaim::ui
