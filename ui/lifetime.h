// How the program lives and ends.
#pragma once

#include <QObject>

namespace dishaim::ui {

// The program runs while any of its windows is open: closing the main
// window by its close box leaves it running until the About window is
// closed too, and closing the last window ends it. Exit ends it at once.
//
// Qt counts some kinds of window and not others (a dialog of another
// window does not count); this object decides instead, whatever kind the
// windows are. The program entry makes one.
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
