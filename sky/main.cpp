// dishaim-sky: the sky chart program. Shares the calculator's core; takes
// no arguments of its own.
#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QSettings>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "dishaim/catalogue.h"
#include "dishaim/version.h"
#include "qtchinese.h"
#include "skywindow.h"

int main(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM")) {
    std::fprintf(stderr,
                 "dishaim-sky: no display was found to show the window on "
                 "(set DISPLAY, or start it as: xvfb-run dishaim-sky).\n");
    return 1;
  }
#endif
  // The catalogue is read on the second core while Qt starts up.
  const char* env = std::getenv("DISHAIM_CATALOGUE");
  const std::string folder = env && *env ? env : std::string(dishaim::kDefaultCatalogueDir);
  std::future<dishaim::Catalogue> loading =
      std::async(std::launch::async, [folder] { return dishaim::LoadCatalogue(folder); });
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("dishaim"));
  QApplication::setApplicationName(QStringLiteral("dishaim-sky"));
  QApplication::setApplicationVersion(QString::fromLatin1(dishaim::kVersionText));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/dishaim/icon.png")));
  dishaim::ui::UseChineseQtTexts();

  // Qt reads the font database (fontconfig's files, some 9 ms) while the
  // catalogue is still being read, instead of after it.
  QFontDatabase::families();
  dishaim::Catalogue catalogue = loading.get();
  for (const std::string& warning : catalogue.warnings) {
    std::fprintf(stderr, "dishaim-sky: catalogue: %s\n", warning.c_str());
  }
  // The platform's usual settings store.
  QSettings settings;
  dishaim::sky::SkyWindow window(&settings, std::move(catalogue), QString::fromStdString(folder));
  window.show();
  return QApplication::exec();
}
