// dishaim: the program entry. Creates the main window, shows it and runs
// the event loop until the program's lifetime says it ends; the program
// takes no arguments of its own.
#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

#include "dishaim/version.h"
#include "lifetime.h"
#include "mainform.h"

namespace {

// On X11 and Wayland desktops a missing display would otherwise end in a
// toolkit error; say plainly what is wrong instead.
bool DisplayAvailable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
  return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (!DisplayAvailable()) {
    std::fprintf(stderr,
                 "dishaim: no display was found to show the window on "
                 "(set DISPLAY, or start it as: xvfb-run dishaim).\n");
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("dishaim"));
  QApplication::setApplicationVersion(QString::fromLatin1(dishaim::kVersionText));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/dishaim/icon.png")));

  // Runs while any window is open; Exit ends it at once.
  dishaim::ui::ProgramLifetime lifetime;
  dishaim::ui::MainForm form;
  form.show();
  return QApplication::exec();
}
