// How the program lives and ends.
#pragma once

#include <QObject>

namespace dishaim::ui {

// The program runs while any of its windows is open: closing the main
// window by its close box leaves it running until the About window is
// closed too, and closing the last window ends it. Exit ends it at once.
//
// Qt alone would end the program with the main window, since the About
// window, a dialog of the main window, does not count as a window of its
// own; this object decides instead. The program entry makes one.
class ProgramLifetime : public QObject {
  Q_OBJECT

 public:
  explicit ProgramLifetime(QObject* parent = nullptr);
  ~ProgramLifetime() override;

  // Ends the event loop at once: no window is sent a close event, so no
  // close handler runs; leaving main() destroys the windows.
  static void EndNow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void EndIfNoWindowIsOpen();
};

}  // namespace dishaim::ui
