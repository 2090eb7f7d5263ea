// Renders dishaim-sky's window for a dish in Taipei with a drawn horizon
// (a roof to the south-west) and a satellite picked, in the zh_TW locale
// and Taiwan's time, for the README, on 2026-12-13 or on the day given;
// or, given "tromso", the low arc seen from Tromsø with Astra 19.2E picked:
//
//   build/tools/screenshot_sky docs/sky.png
//   build/tools/screenshot_sky docs/sun.png 2027-03-10
//   build/tools/screenshot_sky docs/sky-tromso.png 2026-12-13 tromso
//
// (the `readme_screenshot` build target does this too). Offscreen, with the
// catalogue of Debian's dtv-scan-tables.
#include <QApplication>
#include <QLocale>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "chartview.h"
#include "dishaim/catalogue.h"
#include "skywindow.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("TZ", "CST-8");
  QApplication app(argc, argv);
  if (argc < 2 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "tromso") != 0)) {
    std::fprintf(stderr, "usage: screenshot_sky OUTPUT.png [YYYY-MM-DD [tromso]]\n");
    return 2;
  }
  const bool tromso = argc == 4;
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
  QTemporaryDir fresh;
  QSettings settings(fresh.filePath(QStringLiteral("sky.ini")), QSettings::IniFormat);
  settings.setValue(QStringLiteral("date/today"), false);
  settings.setValue(QStringLiteral("date/day"),
                    argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("2026-12-13"));
  if (tromso) {
    settings.setValue(QStringLiteral("site/longitude"), QStringLiteral("18.9"));
    settings.setValue(QStringLiteral("site/latitude"), QStringLiteral("69.6"));
  }
  // A roof line from 215 to 250 degrees, and a tree near 140.
  dishaim::sky::HorizonMask mask;
  mask.BeginStroke();
  mask.DrawSegment(212, 0, 215, 38);
  mask.DrawSegment(215, 38, 250, 38);
  mask.DrawSegment(250, 38, 253, 0);
  mask.DrawSegment(136, 0, 142, 52);
  mask.DrawSegment(142, 52, 148, 0);
  QStringList heights;
  for (const double h : mask.Heights()) heights << QString::number(h);
  if (!tromso) settings.setValue(QStringLiteral("horizon/heights"), heights);

  dishaim::sky::SkyWindow window(
      &settings, dishaim::LoadCatalogue(std::string(dishaim::kDefaultCatalogueDir)));
  window.resize(1280, 680);
  window.show();
  for (int i = 0; i < static_cast<int>(window.chart().satellites.size()); ++i) {
    if (window.chart().satellites[i].name == (tromso ? QStringLiteral("Astra 1KR") : QStringLiteral("AsiaSat 7"))) {
      window.Select(i);
    }
  }
  QApplication::processEvents();
  if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "screenshot_sky: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
