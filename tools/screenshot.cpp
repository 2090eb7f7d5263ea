// Renders the main window after a calculation for a dish in Taipei aimed at
// 100.5E, as a user in Taiwan sees it (zh_TW date and time), for the README:
//
//   build/tools/screenshot docs/screenshot.png
//
// (the `readme_screenshot` build target does exactly this). Offscreen, so it
// needs no display.
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>

#include <cstdio>

#include "layout.h"
#include "mainform.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshot OUTPUT.png\n");
    return 2;
  }
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
  dishaim::ui::MainForm form;
  form.show();
  form.findChild<QLineEdit*>(QStringLiteral("Skysat_lon"))->setText(QStringLiteral("100.5"));
  form.findChild<QLineEdit*>(QStringLiteral("Longitude_Val"))->setText(QStringLiteral("121.5"));
  form.findChild<QLineEdit*>(QStringLiteral("Latitude_Val"))->setText(QStringLiteral("25"));
  form.findChild<QPushButton*>(QStringLiteral("Cacul"))->click();
  QApplication::processEvents();
  if (!form.grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
