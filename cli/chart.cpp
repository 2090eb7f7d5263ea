#include "chart.h"

#include <QGuiApplication>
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

ChartOutcome Draw(const std::string& path, const std::vector<Satellite>& satellites,
                  const Site& site, std::chrono::year_month_day day, int width, int height) {
  const sky::HorizonMask mask;
  const sky::SkyChart chart = sky::BuildChart(site, day, satellites, mask);
  if (chart.problem != sky::ChartProblem::kNone) {
    ChartOutcome nothing;
    nothing.failure = ChartFailure::kNothingInSight;
    nothing.polar = chart.problem == sky::ChartProblem::kPolarSite;
    return nothing;
  }
  const Declination declination{chart.declination, chart.extrapolated};
  QString error;
  switch (sky::WriteChart(QString::fromStdString(path), chart, mask, QSize(width, height),
                          &error)) {
    case sky::ChartFileError::kNone:
      return {ChartFailure::kNone, false, {}, declination};
    case sky::ChartFileError::kNoMemory:
      return {ChartFailure::kNoMemory, false, error.toStdString(), declination};
    case sky::ChartFileError::kUnknownKind:  // read from the name before any of this
    case sky::ChartFileError::kCannotWrite:
      break;
  }
  return {ChartFailure::kNotWritten, false, error.toStdString(), declination};
}

}  // namespace

ChartOutcome WriteChartFile(const std::string& path, const std::vector<Satellite>& satellites,
                            const Site& site, std::chrono::year_month_day day, int width,
                            int height) {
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
    return Draw(path, satellites, site, day, width, height);
  } catch (const std::bad_alloc&) {
    return {ChartFailure::kNoMemory, false, "not enough memory to draw the chart", {}};
  }
}

}  // namespace dishaim::cli
