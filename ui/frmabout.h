// The About window: one picture, which closes the window when pressed.
#pragma once

#include <QDialog>

namespace dishaim::ui {

class PictureButton;

// Shown without blocking the main window; destroyed when closed, so the
// next About press creates it afresh.
class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);

 private:
  void PlaceControls();

  void cmdOK_Click();

  PictureButton* cmdOK = nullptr;
};

}  // namespace dishaim::ui
