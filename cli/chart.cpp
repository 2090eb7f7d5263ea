#include "chart.h"

#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "chartpainter.h"
#include "dishaim/catalogue.h"

namespace dishaim::cli {

namespace {

// Qt's own notices (a missing XDG_RUNTIME_DIR, say) are not dishaim-cli's
// to print; its own messages go to standard error directly.
void QuietNotices(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "dishaim-cli: %s\n", qPrintable(message));
  }
}

// A number as text that reads back as exactly the same double.
QString Exact(double value) {
  if (!std::isfinite(value)) return QStringLiteral("1e999");  // refused as too large
  return QString::number(value, 'g', 17);
}

}  // namespace

ChartOutcome WriteChartFile(const std::string& path, double lon, bool lon_west, double lat,
                            bool lat_north, int year, int month, int day, int width, int height,
                            std::string& message) {
  qInstallMessageHandler(QuietNotices);
  // Text needs the font machinery of a GUI application; no screen is needed.
  if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "dishaim-cli";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QGuiApplication> app;
  if (!QGuiApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);

  const char* env = std::getenv("DISHAIM_CATALOGUE");
  const Catalogue catalogue =
      LoadCatalogue(env && *env ? std::string(env) : std::string(kDefaultCatalogueDir));
  const sky::SiteInput site{Exact(lon), lon_west, Exact(lat), lat_north, QDate(year, month, day)};
  const sky::HorizonMask mask;
  const sky::SkyChart chart = sky::BuildChart(site, catalogue.satellites, mask);
  if (!chart.problem.isEmpty()) {
    message = chart.problem.toStdString();
    return chart.refused ? ChartOutcome::kRefused : ChartOutcome::kNothingInSight;
  }
  QString error;
  if (!sky::WriteChart(QString::fromStdString(path), chart, mask, QSize(width, height), &error)) {
    message = error.toStdString();
    return ChartOutcome::kNotWritten;
  }
  return ChartOutcome::kWritten;
}

}  // namespace dishaim::cli
