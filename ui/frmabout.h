// The About window: one picture, which closes the window when pressed.
#pragma once

#include <QDialog>
#include <memory>

namespace dishaim::ui {

class ControlSet;

// Shown without blocking the main window; destroyed when closed, so the
// next About press creates it afresh.
class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);
  ~frmAbout() override;

 private:
  void cmdOK_Click();

  std::unique_ptr<ControlSet> controls_;
};

}  // namespace dishaim::ui
