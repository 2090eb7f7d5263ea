// The About window: one picture, which closes the window when pressed.
#pragma once

#include <QDialog>
#include <memory>

namespace dishaim::ui {

class ControlSet;

// A top-level window of its own, shown without blocking the main window;
// destroyed when closed, so the next About press creates it afresh. It has
// no parent: the main window destroys it when the program ends.
class frmAbout : public QDialog {
  Q_OBJECT

 public:
  frmAbout();
  ~frmAbout() override;

 private:
  void cmdOK_Click();

  std::unique_ptr<ControlSet> controls_;
};

}  // namespace dishaim::ui
