#include "entry.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

#include "dishaim/version.h"
#include "lifetime.h"
#include "mainform.h"
#include "qtchinese.h"

namespace dishaim {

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

int RunCalculator(int argc, char** argv) {
  if (!DisplayAvailable()) {
    std::fprintf(stderr,
                 "dishaim: no display was found to show the window on "
                 "(set DISPLAY, or start it as: xvfb-run dishaim).\n");
    return 1;
  }
  // Qt is given the program's name only: its own options (-reverse, -style,
  // -qwindowtitle and the like) would change the windows. QApplication
  // keeps a reference to this count, so it lives as long as the application.
  int qtArgc = argc > 0 ? 1 : 0;
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName(QStringLiteral("dishaim"));
  QApplication::setApplicationVersion(QString::fromLatin1(kVersionText));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/dishaim/icon.png")));
  ui::UseChineseQtTexts();

  // Runs while any window is open; Exit ends it at once.
  ui::ProgramLifetime lifetime;
  ui::MainForm form;
  form.show();
  return QApplication::exec();
}

}  // namespace dishaim
