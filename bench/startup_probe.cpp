// Start-up probes: each starts like a program, shows its window and quits
// as soon as the window has been painted once, so that a timer outside can
// measure launch-to-shown and peak memory.
//
//   startup_probe_dishaim   the real main window, started as app/main.cpp does
//   startup_probe_sky       dishaim-sky's window, started as sky/main.cpp does
//   startup_probe_minimal   the least Qt Widgets program showing one line of
//                           Chinese text: the yardstick
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QTimer>

#ifdef DISHAIM_PROBE_MAIN_WINDOW
#include "layout.h"
#include "mainform.h"
#endif
#ifdef DISHAIM_PROBE_SKY_WINDOW
#include <QFontDatabase>
#include <QSettings>
#include <QTemporaryDir>
#include <future>

#include "dishaim/catalogue.h"
#include "skywindow.h"
#endif

namespace {

class QuitAfterFirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !posted_) {
      posted_ = true;
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool posted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
#ifdef DISHAIM_PROBE_SKY_WINDOW
  // As sky/main.cpp: the catalogue is read while Qt starts up.
  std::future<dishaim::Catalogue> loading = std::async(std::launch::async, [] {
    return dishaim::LoadCatalogue(std::string(dishaim::kDefaultCatalogueDir));
  });
#endif
  QApplication app(argc, argv);
  QuitAfterFirstPaint quit;
#if defined(DISHAIM_PROBE_MAIN_WINDOW)
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/dishaim/icon.png")));
  dishaim::ui::MainForm window;
#elif defined(DISHAIM_PROBE_SKY_WINDOW)
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/dishaim/icon.png")));
  // As a new user sees it: no settings yet. Placed names are kept between
  // runs in XDG_CACHE_HOME, as the program keeps them.
  QTemporaryDir fresh;
  QSettings settings(fresh.filePath(QStringLiteral("sky.ini")), QSettings::IniFormat);
  // As sky/main.cpp: Qt's fonts are read while the catalogue still is.
  QFontDatabase::families();
  dishaim::sky::SkyWindow window(&settings, loading.get());
#else
  QLabel window(QStringLiteral("同步衛星接收方位仰角計算"));
#endif
  window.installEventFilter(&quit);
  window.show();
  return QApplication::exec();
}
