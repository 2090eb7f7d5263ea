#include "chart.h"

#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "chartpainter.h"

namespace dishaim::cli {

namespace {

// Qt's notices (a missing XDG_RUNTIME_DIR, a font substituted) are not
// dishaim-cli's to print; what it must say goes out as one line of its own.
void QuietNotices(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    const QString line = message.simplified();
    std::fprintf(stderr, "dishaim-cli: %s\n", qPrintable(line));
  }
}

// A number as text that reads back as exactly the same double.
QString Exact(double value) {
  if (!std::isfinite(value)) return QStringLiteral("1e999");  // refused as too large
  return QString::number(value, 'g', 17);
}

ChartOutcome Draw(const std::string& path, const std::vector<Satellite>& satellites, double lon,
                  bool lon_west, double lat, bool lat_north, int year, int month, int day,
                  int width, int height) {
  const sky::SiteInput site{Exact(lon), lon_west, Exact(lat), lat_north, QDate(year, month, day)};
  const sky::HorizonMask mask;
  const sky::SkyChart chart = sky::BuildChart(site, satellites, mask);
  if (!chart.problem.isEmpty()) {
    return {chart.refused ? ChartFailure::kRefused : ChartFailure::kNothingInSight,
            chart.problem.toStdString(), {}};
  }
  const Declination declination{chart.declination, chart.extrapolated};
  QString error;
  switch (sky::WriteChart(QString::fromStdString(path), chart, mask, QSize(width, height),
                          &error)) {
    case sky::ChartFileError::kNone:
      return {ChartFailure::kNone, {}, declination};
    case sky::ChartFileError::kUnknownKind:
      return {ChartFailure::kUnknownKind, error.toStdString(), declination};
    case sky::ChartFileError::kNoMemory:
      return {ChartFailure::kNoMemory, error.toStdString(), declination};
    case sky::ChartFileError::kCannotWrite:
      break;
  }
  return {ChartFailure::kNotWritten, error.toStdString(), declination};
}

}  // namespace

ChartOutcome WriteChartFile(const std::string& path, const std::vector<Satellite>& satellites,
                            double lon, bool lon_west, double lat, bool lat_north, int year,
                            int month, int day, int width, int height) {
  qInstallMessageHandler(QuietNotices);
  // Text needs the font machinery of a GUI application, but no screen: the
  // command line's -platform outranks QT_QPA_PLATFORM, so an xcb or empty
  // setting without a display cannot stop the chart, and the environment
  // is left as it was.
  static int argc = 3;
  static char name[] = "dishaim-cli";
  static char platform_option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, platform_option, platform, nullptr};
  std::unique_ptr<QGuiApplication> app;
  try {
    if (!QGuiApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);
    return Draw(path, satellites, lon, lon_west, lat, lat_north, year, month, day, width, height);
  } catch (const std::bad_alloc&) {
    return {ChartFailure::kNoMemory, "not enough memory to draw the chart", {}};
  }
}

}  // namespace dishaim::cli
