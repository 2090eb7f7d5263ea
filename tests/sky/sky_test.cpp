// The sky chart: geometry, labels, the drawn horizon, remembered settings
// and the window's selection, on Qt's offscreen platform.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPainterPath>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QSettings>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#include <cpuid.h>
#endif

#include "chartpainter.h"
#include "chartview.h"
#include "colours.h"
#include "fonts.h"
#include "horizonmask.h"
#include "paintjob.h"
#include "placings.h"
#include "skymodel.h"
#include "skywindow.h"
#include "skywords.h"
#include "dishaim/in_sight.h"

using namespace dishaim::sky;

namespace {

// A crowded sky: a satellite every half degree all round, two at some
// longitudes, with names of every length.
std::vector<dishaim::Satellite> CrowdedCatalogue() {
  std::vector<dishaim::Satellite> all;
  for (std::int64_t count = -1795000; count <= 1800000; count += 5000) {
    for (int twin = 0; twin < (count % 30000 == 0 ? 2 : 1); ++twin) {
      dishaim::Satellite s;
      s.name = (twin ? "Twin " : "Sat ") + std::to_string(count / 1000) +
               std::string(static_cast<std::size_t>(((count / 5000) % 7 + 7) % 7), 'x');
      s.lon = dishaim::Fixed4{count};
      s.bands.Add(dishaim::Band::kKu, 0);
      all.push_back(s);
    }
  }
  return all;
}

// Debian's tuning tables as tests/data/dvb-s-tables.txt keeps them, read
// by the catalogue's own reader and merger.
std::vector<dishaim::Satellite> DebianFixture() {
  QFile file(QStringLiteral(DISHAIM_DVB_FIXTURE));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  std::vector<dishaim::Satellite> tables;
  QString name;
  QByteArray contents;
  bool first = false;
  const auto flush = [&] {
    if (name.isEmpty()) return;
    const dishaim::ChannelTable table =
        dishaim::ParseChannelTable(name.toStdString(), contents.toStdString());
    if (table.satellite) tables.push_back(*table.satellite);
  };
  while (!file.atEnd()) {
    const QByteArray line = file.readLine().trimmed();
    if (line.startsWith('=')) {
      flush();
      name = QString::fromUtf8(line.mid(1));
      contents.clear();
      first = true;
    } else if (first) {
      contents += line + '\n';
      first = false;
    } else if (!name.isEmpty()) {
      const QList<QByteArray> pair = line.split(' ');
      contents += "[t]\nFREQUENCY = " + pair.value(0) + "\nPOLARIZATION = " + pair.value(1) + '\n';
    }
  }
  flush();
  return dishaim::MergeSatellites(std::move(tables));
}

// The installed tables, or none.
std::vector<dishaim::Satellite> DebianInstalled() {
  return dishaim::LoadCatalogue(std::string(dishaim::kDefaultCatalogueDir)).satellites;
}

// Where a segment comes within `clear` pixels of a rectangle or a point,
// found by walking it in steps of a tenth of a pixel: slow, but plainly right.
bool PassesThrough(const QLineF& line, const QPolygonF& box) {
  const int steps = std::max(1, static_cast<int>(line.length() * 10));
  for (int k = 0; k <= steps; ++k) {
    if (box.containsPoint(line.pointAt(static_cast<double>(k) / steps), Qt::OddEvenFill)) return true;
  }
  return false;
}
bool PassesNear(const QLineF& line, const QPointF& point, double clear) {
  const int steps = std::max(1, static_cast<int>(line.length() * 10));
  for (int k = 0; k <= steps; ++k) {
    if (QLineF(line.pointAt(static_cast<double>(k) / steps), point).length() < clear) return true;
  }
  return false;
}

// The seven sites the chart's names are checked at.
void SevenSites() {
  QTest::addColumn<QString>("lon");
  QTest::addColumn<bool>("west");
  QTest::addColumn<QString>("lat");
  QTest::addColumn<bool>("north");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<bool>("installed");
  struct Site {
    const char* name;
    const char* lon;
    bool west;
    const char* lat;
    bool north;
  };
  const Site sites[] = {
      {"Taipei", "121.5", false, "25.05", true},    {"Kaohsiung", "120.3", false, "22.6", true},
      {"Sydney", "151.2", false, "33.9", false},    {"Quito", "78.5", true, "0.2", false},
      {"Honolulu", "157.9", true, "21.3", true},    {"Reykjavik", "21.9", true, "64.1", true},
      {"Tromso", "18.9", false, "69.6", true},
  };
  // The chart in the window at its first size, and dishaim-cli --chart's.
  const QSize sizes[] = {SkyWindow::kFirstChartSize, QSize(1280, 720)};
  for (const bool installed : {false, true}) {
    for (const Site& site : sites) {
      for (const QSize size : sizes) {
        QTest::addRow("%s %dx%d%s", site.name, size.width(), size.height(),
                      installed ? ", installed tables" : "")
            << QString::fromLatin1(site.lon) << site.west << QString::fromLatin1(site.lat) << site.north
            << size << installed;
      }
    }
  }
}

// The elevation nearest `elevation` at `azimuth` where a press meets open
// sky, not a name: a press on a name selects and draws nothing.
double OpenSky(const ChartView& view, double azimuth, double elevation) {
  const ChartGeometry& g = view.chartLayout().geometry;
  for (double step = 0; step < 30; step += 0.5) {
    for (const double e : {elevation - step, elevation + step}) {
      if (view.PlaceAt(g.ToPixel(azimuth, e).toPoint()) < 0) return e;
    }
  }
  return elevation;
}

// The chart for a site typed into the window.
SkyChart Chart(const SiteInput& site, const std::vector<dishaim::Satellite>& catalogue,
               const HorizonMask& mask, std::optional<double> motor_limit = std::nullopt) {
  return BuildChart(ReadSiteInput(site), DayOf(site.date), catalogue, mask, motor_limit);
}

// Whether the upper halves of the AVX registers are in use on this thread;
// nullopt where the processor cannot say.
std::optional<bool> WideVectorsInUse() {
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  // XGETBV with ECX=1 (the state in use) is there where CPUID leaf 0xD, 1 says so.
  if (!__builtin_cpu_supports("avx") || !__get_cpuid_count(0xD, 1, &a, &b, &c, &d) || !(a & 4u)) {
    return std::nullopt;
  }
  unsigned low = 0, high = 0;
  asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
  return (low & 4u) != 0;
#else
  return std::nullopt;
#endif
}

SiteInput Site(const char* lon, bool west, const char* lat, bool north) {
  return SiteInput{QString::fromLatin1(lon), west, QString::fromLatin1(lat), north,
                   QDate(2026, 12, 13)};
}

// A site's chart with Debian's tables in a chart view of a size, no horizon
// drawn, the whole arc in view.
struct ViewedChart {
  ViewedChart(const SiteInput& site, QSize size) : chart(Chart(site, DebianFixture(), {})) {
    view.resize(size);
    view.chartChanged();
  }
  const SkyChart chart;
  HorizonMask mask;
  ChartView view{&chart, &mask};
};

}  // namespace

class SkyTest : public QObject {
  Q_OBJECT

 private slots:
  void geometryRoundTrip_data();
  void geometryRoundTrip();
  void chartFacesTheEquator();
  void labelsNeverOverlap_data();
  void labelsNeverOverlap();
  void everyPlaceNamedClearly_data();
  void everyPlaceNamedClearly();
  void aPlaceHasOneDotAndOneName();
  void placingsComeBackAsPlaced();
  void aPlacingIsForItsOwnChart_data();
  void aPlacingIsForItsOwnChart();
  void aDamagedPlacingIsPlacedAnew_data();
  void aDamagedPlacingIsPlacedAnew();
  void onlyTheNewestPlacingsAreKept();
  void theChartIsPaintedWhereItIsLaidOut_data();
  void theChartIsPaintedWhereItIsLaidOut();
  void picturesDrawnAheadAreTheOnesDrawnHere();
  void aPaintJobRunsOnQtsPoolAndIsWaitedFor();
  void aVectorChartKeepsItsNamesAsText();
  void wheelZoomKeepsThePointUnderThePointer_data();
  void wheelZoomKeepsThePointUnderThePointer();
  void keysZoomAndComeBack_data();
  void keysZoomAndComeBack();
  void zoomingInNamesWhatDidNotFit();
  void theHoverFollowsTheView_data();
  void theHoverFollowsTheView();
  void namesPlacedAheadAreForTheChartShown_data();
  void namesPlacedAheadAreForTheChartShown();
  void pressOnANameOrTheSky_data();
  void pressOnANameOrTheSky();
  void theScaleFitsTheArc_data();
  void theScaleFitsTheArc();
  void badSitesSayWhy_data();
  void badSitesSayWhy();
  void maskStrokesAndUndo();
  void maskHidesSatellites();
  void maskRefusesBadHeights();
  void windowRemembersSiteAndHorizon();
  void windowMendsABrokenRememberedHorizon_data();
  void windowMendsABrokenRememberedHorizon();
  void tableAndChartSelectTogether();
  void dragOnTheChartDrawsTheHorizon();
  void badInputInTheWindow();
  void typingIsDrawnWhenItPauses_data();
  void typingIsDrawnWhenItPauses();
  void motorGreysTheArcBeyondItsTravel();
  void motorSettingShowsTheMountAndIsRemembered();
  void sunPathMarksTheHours();
  void sunPathBreaksAtNight();
  void panelGivesTheSunOutagesAndTheShadow();
  void aMinusWithASideIsRefused_data();
  void aMinusWithASideIsRefused();
  void everyFigureFromOneSite();
  void aSkewThatShowsAsZeroHasNoTurn();
  void aSitePastOneEightyIsTheSamePlace();
  void tabGoesThroughTheTable();
  void firstArrowSelectsTheFirstRow_data();
  void firstArrowSelectsTheFirstRow();
  void undoKeyWorksFromATextBox_data();
  void undoKeyWorksFromATextBox();
  void theLayoutStaysPut();
  void eachSiteHasItsOwnHorizon();
  void todayShowsToday();
  void tableNamesWholeAndLongitudesAcrossTheSky();
  void circularPolarisationNeedsNoSkew_data();
  void circularPolarisationNeedsNoSkew();
  void messagesAboutWhatWasUsed_data();
  void messagesAboutWhatWasUsed();
  void theDateBoxIsBounded_data();
  void theDateBoxIsBounded();
  void theSmallestWindowStillServes();
  void theFirstWindowNamesEveryPlace();
  void figuresAreWorkedOutWithClearVectors_data();
  void figuresAreWorkedOutWithClearVectors();

 private:
  QTemporaryDir dir_;
};

void SkyTest::geometryRoundTrip_data() {
  QTest::addColumn<double>("centre");
  QTest::addColumn<double>("azimuth");
  QTest::addColumn<double>("elevation");
  QTest::newRow("north, due south") << 180.0 << 180.0 << 45.0;
  QTest::newRow("north, east horizon") << 180.0 << 90.0 << 0.0;
  QTest::newRow("north, zenith") << 180.0 << 200.0 << 90.0;
  QTest::newRow("south, across north") << 0.0 << 350.0 << 30.0;
  QTest::newRow("south, east") << 0.0 << 60.0 << 12.5;
  QTest::newRow("edge of the chart") << 180.0 << 300.0 << 5.0;
}

void SkyTest::geometryRoundTrip() {
  QFETCH(double, centre);
  QFETCH(double, azimuth);
  QFETCH(double, elevation);
  const ChartGeometry g(QRectF(0, 0, 900, 500), centre);
  const QPointF pixel = g.ToPixel(azimuth, elevation);
  const std::optional<QPointF> sky = g.ToSky(pixel - QPointF(pixel.x() >= g.plot().right() ? 1e-9 : 0,
                                                           pixel.y() >= g.plot().bottom() ? 1e-9 : 0));
  QVERIFY(sky);
  QVERIFY(std::fabs(std::remainder(sky->x() - azimuth, 360.0)) < 1e-6);
  QVERIFY(std::fabs(sky->y() - elevation) < 1e-6);
  QVERIFY(!g.ToSky(QPointF(-5, -5)));
}

void SkyTest::chartFacesTheEquator() {
  const ChartGeometry north(QRectF(0, 0, 900, 500), 180), south(QRectF(0, 0, 900, 500), 0);
  QCOMPARE(north.ToPixel(180, 0).x(), north.plot().center().x());
  QCOMPARE(south.ToPixel(0, 0).x(), south.plot().center().x());
  // East is left of south for a northern site, right of north for a southern one.
  QVERIFY(north.ToPixel(90, 0).x() < north.plot().center().x());
  QVERIFY(south.ToPixel(90, 0).x() > south.plot().center().x());
  QVERIFY(north.ToPixel(180, 80).y() < north.ToPixel(180, 10).y());
}

void SkyTest::labelsNeverOverlap_data() {
  QTest::addColumn<QString>("lon");
  QTest::addColumn<bool>("west");
  QTest::addColumn<QString>("lat");
  QTest::addColumn<bool>("north");
  QTest::addColumn<QSize>("size");
  QTest::newRow("Taipei") << "121.5" << false << "25.05" << true << QSize(960, 540);
  QTest::newRow("Sydney") << "151.2" << false << "33.87" << false << QSize(960, 540);
  QTest::newRow("Quito") << "78.5" << true << "0.18" << false << QSize(960, 540);
  QTest::newRow("80N") << "0" << false << "80" << true << QSize(960, 540);
  QTest::newRow("Taipei, small") << "121.5" << false << "25.05" << true << QSize(400, 260);
}

void SkyTest::labelsNeverOverlap() {
  QFETCH(QString, lon);
  QFETCH(bool, west);
  QFETCH(QString, lat);
  QFETCH(bool, north);
  QFETCH(QSize, size);
  const HorizonMask mask;
  const SkyChart chart = Chart(
      SiteInput{lon, west, lat, north, QDate(2026, 12, 13)}, CrowdedCatalogue(), mask);
  QVERIFY2(chart.problem == ChartProblem::kNone, qPrintable(ProblemText(chart)));
  QVERIFY(chart.satellites.size() > 50);
  const ChartGeometry g(QRectF(QPointF(0, 0), QSizeF(size)), chart.centre_azimuth, FitArc(chart));
  const QFontMetricsF metrics(dishaim::ui::FontFor({"新細明體", 9, false}));
  const std::vector<PlaceLabel> labels = PlaceLabels(chart, g, metrics);
  QVERIFY(!labels.empty());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    QPainterPath box;
    box.addPolygon(labels[i].Outline());
    QVERIFY(g.plot().contains(box.boundingRect()));
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      QPainterPath other;
      other.addPolygon(labels[j].Outline());
      QVERIFY2(!box.intersects(other), qPrintable(labels[i].text + " / " + labels[j].text));
    }
    for (const SkySatellite& s : chart.satellites) {
      QVERIFY(!box.intersects(PointRect(g.ToPixel(s.azimuth, s.elevation))));
    }
  }
}

void SkyTest::everyPlaceNamedClearly_data() { SevenSites(); }

// At the window's first size and dishaim-cli's, with Debian's whole
// catalogue: no name over another or over a dot; no leader across
// another, or through another place's dot or name; no leader longer than
// 120 pixels; every place in sight named.
void SkyTest::everyPlaceNamedClearly() {
  QFETCH(QString, lon);
  QFETCH(bool, west);
  QFETCH(QString, lat);
  QFETCH(bool, north);
  QFETCH(QSize, size);
  QFETCH(bool, installed);
  const std::vector<dishaim::Satellite> catalogue = installed ? DebianInstalled() : DebianFixture();
  if (installed && catalogue.empty()) QSKIP("Debian's dtv-scan-tables are not installed");
  // The whole catalogue: 226 satellites once former occupants of a slot are
  // its current satellite's former names, over 300 unmerged tables.
  QVERIFY(catalogue.size() > 200);
  const SkyChart chart = Chart(SiteInput{lon, west, lat, north, QDate(2026, 12, 13)}, catalogue, {});
  QVERIFY2(chart.problem == ChartProblem::kNone, qPrintable(ProblemText(chart)));
  const ChartLayout layout = LayOutChart(chart, QRectF(QPointF(0, 0), QSizeF(size)));
  const ChartGeometry& g = layout.geometry;
  std::vector<QPointF> dots;
  for (const SkyPlace& place : chart.places) {
    dots.push_back(g.ToPixel(chart.satellites[place.first].azimuth, chart.satellites[place.first].elevation));
    QVERIFY(g.plot().contains(dots.back()));  // the whole arc is in view
  }
  QVERIFY(chart.places.size() > 40);
  QStringList faults;
  std::vector<int> named(chart.places.size(), 0);
  // Shapes as Qt's own painter paths, apart from the chart's arithmetic.
  const auto shape = [](const QPolygonF& polygon) {
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
  };
  const auto dotShape = [&](std::size_t d) {
    QPainterPath path;
    path.addRect(PointRect(dots[d]));
    return path;
  };
  double longest = 0;
  int crossings = 0;
  for (std::size_t i = 0; i < layout.labels.size(); ++i) {
    const PlaceLabel& a = layout.labels[i];
    const QPolygonF outline = a.Outline();
    const QPainterPath box = shape(outline);
    ++named[static_cast<std::size_t>(a.place)];
    for (const QPointF& corner : outline) {
      if (!g.plot().contains(corner)) faults << a.text + " leaves the plot";
    }
    for (std::size_t d = 0; d < dots.size(); ++d) {
      if (box.intersects(dotShape(d))) faults << a.text + " covers a dot";
    }
    const QPointF dot = dots[static_cast<std::size_t>(a.place)];
    if (a.HasLeader()) {
      // From the dot's centre to the name: at most 120 pixels.
      const double length = QLineF(dot, a.leader.p2()).length();
      longest = std::max(longest, length);
      if (length > 120) faults << QStringLiteral("%1's leader is %2 px").arg(a.text).arg(length);
      if (QLineF(a.leader.p1(), dot).length() > 6 ||
          !shape(outline).boundingRect().adjusted(-1, -1, 1, 1).contains(a.leader.p2()) ||
          QLineF(a.leader.p2(), outline.boundingRect().center()).length() > a.size.width() / 2 + a.size.height()) {
        faults << a.text + "'s leader does not join its dot to its name";
      }
      for (std::size_t d = 0; d < dots.size(); ++d) {
        if (static_cast<int>(d) != a.place && PassesNear(a.leader, dots[d], 3.5)) {
          faults << a.text + "'s leader runs through a dot";
        }
      }
    } else if (QLineF(dot, a.centre).length() > a.size.width() / 2 + a.size.height() / 2 + 8) {
      faults << a.text + " is far from its dot with no leader";
    }
    for (std::size_t j = 0; j < layout.labels.size(); ++j) {
      if (j == i) continue;
      const PlaceLabel& b = layout.labels[j];
      if (j > i && box.intersects(shape(b.Outline()))) faults << a.text + " over " + b.text;
      if (a.HasLeader() && PassesThrough(a.leader, b.Outline())) faults << a.text + "'s leader through " + b.text;
      QPointF meet;
      if (j > i && a.HasLeader() && b.HasLeader() &&
          a.leader.intersects(b.leader, &meet) == QLineF::BoundedIntersection) {
        faults << a.text + "'s leader across " + b.text + "'s";
        ++crossings;
      }
    }
  }
  QStringList left;
  for (std::size_t p = 0; p < named.size(); ++p) {
    if (named[p] > 1) faults << QStringLiteral("%1 named %2 times").arg(PlaceName(chart, chart.places[p])).arg(named[p]);
    if (named[p] == 0) left << PlaceName(chart, chart.places[p]);
  }
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
  QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + left.join(QStringLiteral("; "))));
}

// AsiaSat 7 and AsiaSat3S share 105.5E: one place, one dot, one name
// that says so, and hovering or clicking it reaches both.
namespace {

void CompareLabels(const std::vector<PlaceLabel>& got, const std::vector<PlaceLabel>& placed) {
  QCOMPARE(got.size(), placed.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    QCOMPARE(got[k].place, placed[k].place);
    QCOMPARE(got[k].text, placed[k].text);
    QCOMPARE(got[k].centre, placed[k].centre);
    QCOMPARE(got[k].size, placed[k].size);
    QCOMPARE(got[k].angle, placed[k].angle);
    QCOMPARE(got[k].leader, placed[k].leader);
  }
}

// Taipei's chart at the window's first size, its names, and their placing.
struct Placed {
  Placed()
      : chart(Chart(Site("121.5", false, "25.05", true), DebianFixture(), {})),
        names(MeasureNames(chart)),
        view(FitArc(chart)),
        key(PlacingKey(chart, names, area, view)),
        layout(LayOutChart(chart, names, area, view)) {}
  const SkyChart chart;
  const PlaceNames names;
  const QRectF area{QPointF(0, 0), QSizeF(SkyWindow::kFirstChartSize)};
  const SkyRect view;
  const std::uint64_t key;
  const ChartLayout layout;
};

}  // namespace

// Written and read back, a placing is the very one placed, to the bit; kept
// in a folder, it is read back from there.
void SkyTest::placingsComeBackAsPlaced() {
  const Placed placed;
  QVERIFY(placed.layout.labels.size() > 40);
  const std::optional<std::vector<PlaceLabel>> read =
      ReadPlacing(WritePlacing(placed.key, placed.layout.labels), placed.key, placed.names, placed.area);
  QVERIFY(read);
  CompareLabels(*read, placed.layout.labels);

  QTemporaryDir folder;
  const PlacingStore store(folder.path());
  CompareLabels(store.LayOut(placed.chart, placed.names, placed.area, placed.view).labels, placed.layout.labels);
  const QStringList files = QDir(folder.path()).entryList(QDir::Files);
  QCOMPARE(files.size(), 1);
  QCOMPARE(folder.filePath(files.front()), store.File(placed.key));
  // A placing filed under the key is taken as it is: here, one name fewer.
  std::vector<PlaceLabel> fewer = placed.layout.labels;
  fewer.pop_back();
  QFile file(store.File(placed.key));
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(WritePlacing(placed.key, fewer));
  file.close();
  const ChartLayout again = store.LayOut(placed.chart, placed.names, placed.area, placed.view);
  CompareLabels(again.labels, fewer);
  QCOMPARE(again.label_of[static_cast<std::size_t>(placed.layout.labels.back().place)], -1);
}

void SkyTest::aPlacingIsForItsOwnChart_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<bool>("same");
  for (const char* change : {"another size", "another view", "another name", "a longer name", "another site"}) {
    QTest::newRow(change) << QString::fromLatin1(change) << false;
  }
  // The sun's path moves with the day; the names do not.
  QTest::newRow("another day") << QStringLiteral("another day") << true;
}

// Anything the names' places depend on changes the key; the rest does not.
void SkyTest::aPlacingIsForItsOwnChart() {
  QFETCH(QString, change);
  QFETCH(bool, same);
  const Placed placed;
  SiteInput site = Site("121.5", false, "25.05", true);
  if (change == "another site") site.lat_text = QStringLiteral("25.1");
  if (change == "another day") site.date = QDate(2027, 3, 10);
  const SkyChart chart = Chart(site, DebianFixture(), {});
  PlaceNames names = MeasureNames(chart);
  QRectF area = placed.area;
  SkyRect view = FitArc(chart);
  if (change == "another size") area.setWidth(area.width() + 1);
  if (change == "another view") view.top -= 1;
  if (change == "another name") names.texts[3] += QLatin1Char('x');
  if (change == "a longer name") names.lengths[3] += 1;
  QCOMPARE(PlacingKey(chart, names, area, view) == placed.key, same);
}

void SkyTest::aDamagedPlacingIsPlacedAnew_data() {
  QTest::addColumn<QString>("damage");
  for (const char* damage : {"empty", "another file", "another format", "another key", "cut short",
                             "a byte more", "a count too large", "a place out of range", "a place twice",
                             "a centre not a number", "a name outside the chart", "an angle out of range",
                             "a leader outside the chart"}) {
    QTest::newRow(damage) << QString::fromLatin1(damage);
  }
}

// A damaged placing is never taken: it is placed anew and written back whole.
void SkyTest::aDamagedPlacingIsPlacedAnew() {
  QFETCH(QString, damage);
  const Placed placed;
  std::vector<PlaceLabel> labels = placed.layout.labels;
  PlaceLabel& first = labels.front();
  if (damage == "a place out of range") first.place = static_cast<int>(placed.chart.places.size());
  if (damage == "a place twice") first.place = labels.back().place;
  if (damage == "a centre not a number") first.centre.setX(std::nan(""));
  if (damage == "a name outside the chart") first.centre.setY(-20);
  if (damage == "an angle out of range") first.angle = 1e9;
  if (damage == "a leader outside the chart") first.leader = QLineF(first.centre, QPointF(5000, 5000));
  QByteArray bytes = WritePlacing(placed.key, labels);
  if (damage == "empty") bytes.clear();
  if (damage == "another file") bytes.replace(0, 4, "PNG\n");
  if (damage == "another format") bytes[7] = 2;
  if (damage == "another key") bytes[15] = static_cast<char>(bytes[15] ^ 1);
  if (damage == "cut short") bytes.chop(5);
  if (damage == "a byte more") bytes.append('\0');
  if (damage == "a count too large") bytes[19] = static_cast<char>(bytes[19] + 1);
  QString problem;
  QVERIFY(!ReadPlacing(bytes, placed.key, placed.names, placed.area, &problem));
  QVERIFY(!problem.isEmpty());

  QTemporaryDir folder;
  const PlacingStore store(folder.path());
  QFile file(store.File(placed.key));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  CompareLabels(store.LayOut(placed.chart, placed.names, placed.area, placed.view).labels, placed.layout.labels);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const std::optional<std::vector<PlaceLabel>> rewritten =
      ReadPlacing(file.readAll(), placed.key, placed.names, placed.area);
  QVERIFY(rewritten);
  CompareLabels(*rewritten, placed.layout.labels);
}

// The chart's pictures drawn ahead, as the window does before its first
// paint, paint the same pixels as those drawn as it paints.
void SkyTest::picturesDrawnAheadAreTheOnesDrawnHere() {
  const Placed placed;
  const HorizonMask mask;
  ChartPainter::Pictures pictures = ChartPainter::Blank(placed.area.size(), 1);
  PaintJob<void>([&] { ChartPainter::Draw(pictures, placed.layout, placed.chart); }).get();
  QVERIFY(!pictures.over.isNull());
  const auto paint = [&](ChartPainter& painter) {
    QImage image(placed.area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    painter.Paint(p, placed.layout, placed.chart, mask);
    return image;
  };
  // Taken, they are what is painted, not drawn again.
  ChartPainter::Pictures marked = pictures;
  marked.over.fill(Qt::red);
  ChartPainter ahead, here, taken;
  ahead.Take(std::move(pictures));
  taken.Take(std::move(marked));
  QCOMPARE(paint(ahead), paint(here));
  QVERIFY(paint(taken) != paint(here));
}

// Painting jobs run on Qt's own pool, where its large fills run in place;
// a job is waited for as it goes, or is assigned over, and what it threw
// comes back to the one who waits.
void SkyTest::aPaintJobRunsOnQtsPoolAndIsWaitedFor() {
  QVERIFY(PaintJob<bool>([] { return QThreadPool::globalInstance()->contains(QThread::currentThread()); }).get());

  std::atomic<int> done = 0;
  const auto slow = [&] {
    QThread::msleep(50);
    ++done;
  };
  { PaintJob<void> job(slow); }
  QCOMPARE(done.load(), 1);
  {
    PaintJob<void> job(slow);
    job = PaintJob<void>([] {});
    QCOMPARE(done.load(), 2);
  }

  PaintJob<int> failing([]() -> int { throw std::runtime_error("no memory for the picture"); });
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, failing.get());
}

// A folder of placings does not grow without end: a new one pushes out the oldest.
void SkyTest::onlyTheNewestPlacingsAreKept() {
  std::vector<dishaim::Satellite> few = CrowdedCatalogue();
  std::erase_if(few, [](const dishaim::Satellite& s) { return s.lon.count % 100000 != 0; });
  const SkyChart chart = Chart(Site("121.5", false, "25.05", true), few, {});
  const PlaceNames names = MeasureNames(chart);
  QTemporaryDir folder;
  const PlacingStore store(folder.path());
  for (int k = 0; k < PlacingStore::kKept + 3; ++k) {
    store.LayOut(chart, names, QRectF(0, 0, 600 + k, 400), FitArc(chart));
  }
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), PlacingStore::kKept);
}

void SkyTest::aPlaceHasOneDotAndOneName() {
  const SkyChart chart = Chart(Site("121.5", false, "25.05", true), DebianFixture(), {});
  const auto at = std::find_if(chart.places.begin(), chart.places.end(), [&](const SkyPlace& p) {
    return chart.satellites[p.first].lon.count == 1130000;
  });
  // 113E: three satellites (105.5E's AsiaSat3S is now AsiaSat 7's former name).
  QVERIFY(at != chart.places.end());
  QCOMPARE(at->count, 3);
  QStringList names;
  for (int i = at->first; i < at->first + at->count; ++i) names << chart.satellites[i].name;
  names.sort();
  QCOMPARE(names, QStringList({"Koreasat 5", "Koreasat 5A", "Palapa D"}));
  // No whole first word in common: the first name and how many more.
  QCOMPARE(PlaceName(chart, *at), chart.satellites[at->first].name + QStringLiteral(" +2"));
  const int place = static_cast<int>(at - chart.places.begin());
  for (int i = at->first; i < at->first + at->count; ++i) QCOMPARE(PlaceOf(chart, i), place);
  // Names that share nothing: the first and how many more.
  SkyChart two;
  two.satellites.resize(3);
  two.satellites[0].name = QStringLiteral("Intelsat 20");
  two.satellites[1].name = QStringLiteral("Intelsat 36");
  two.satellites[2].name = QStringLiteral("Eutelsat 36B");
  QCOMPARE(PlaceName(two, SkyPlace{0, 2}), QStringLiteral("Intelsat 20/36"));
  QCOMPARE(PlaceName(two, SkyPlace{0, 3}), QStringLiteral("Intelsat 20 +2"));
  QCOMPARE(PlaceName(two, SkyPlace{2, 1}), QStringLiteral("Eutelsat 36B"));
  // One name on the chart, and a click on it picks a satellite there.
  const ChartLayout layout = LayOutChart(chart, QRectF(0, 0, 879, 563));
  const int label = layout.label_of[static_cast<std::size_t>(place)];
  QVERIFY(label >= 0);
  QCOMPARE(layout.PlaceAt(chart, layout.labels[static_cast<std::size_t>(label)].centre), place);
}

// Painted at one and two device pixels to the point: every name's text
// inked inside its own box, turned or level, and the arc drawn through
// every point of it that no dot or name covers.
void SkyTest::theChartIsPaintedWhereItIsLaidOut_data() {
  QTest::addColumn<qreal>("ratio");
  QTest::newRow("one pixel a point") << qreal(1);
  QTest::newRow("two pixels a point") << qreal(2);
}

void SkyTest::theChartIsPaintedWhereItIsLaidOut() {
  QFETCH(qreal, ratio);
  const ViewedChart viewed(Site("121.5", false, "25.05", true), QSize(879, 563));
  const ChartLayout& layout = viewed.view.chartLayout();
  QImage image((QSizeF(879, 563) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  {
    QPainter painter(&image);
    PaintChart(painter, layout, viewed.chart, viewed.mask);
  }
  // The device pixel a point falls in.
  const auto pixel = [&](const QPointF& p) {
    return QPoint(static_cast<int>(std::floor(p.x() * ratio)), static_cast<int>(std::floor(p.y() * ratio)));
  };
  const auto at = [&](const QPointF& p) { return image.pixelColor(pixel(p)); };
  const auto inked = [](const QColor& c) { return c.lightness() < 170; };
  int turned = 0;
  for (const PlaceLabel& label : layout.labels) {
    if (label.angle != 0) ++turned;
    // The dark pixels of the box's middle, square to its turn: some for
    // every letter.
    const double a = label.angle * std::numbers::pi / 180;
    const QPointF along(std::cos(a), std::sin(a)), across(-std::sin(a), std::cos(a));
    QSet<std::pair<int, int>> ink;
    for (double u = -label.size.width() / 2 + 4; u < label.size.width() / 2 - 4; u += 0.25) {
      for (double v = -3; v <= 3; v += 0.25) {
        const QPointF p = label.centre + along * u + across * v;
        if (inked(at(p))) ink.insert({pixel(p).x(), pixel(p).y()});
      }
    }
    QVERIFY2(ink.size() > 2 * ratio * ratio * label.text.size(),
             qPrintable(label.text + " is not inked: " + QString::number(ink.size())));
  }
  QVERIFY(turned > 20);
  const ChartGeometry& g = layout.geometry;
  int drawn = 0;
  for (const QPointF& sky : viewed.chart.arc) {
    const QPointF p = g.ToPixel(sky.x(), sky.y());
    if (!g.plot().adjusted(4, 4, -4, -4).contains(p)) continue;
    const bool covered = std::any_of(layout.labels.begin(), layout.labels.end(), [&](const PlaceLabel& l) {
      return l.Bounds().adjusted(-3, -3, 3, 3).contains(p) ||
             (l.HasLeader() && QLineF(l.leader.p1(), p).length() < 8);
    });
    const bool onADot = std::any_of(viewed.chart.satellites.begin(), viewed.chart.satellites.end(),
                                    [&](const SkySatellite& s) {
                                      return QLineF(g.ToPixel(s.azimuth, s.elevation), p).length() < 8;
                                    });
    if (covered || onADot) continue;
    const QColor c = at(p);
    QVERIFY2(c.blue() - c.red() > 40, qPrintable(QStringLiteral("no arc at %1,%2").arg(p.x()).arg(p.y())));
    ++drawn;
  }
  QVERIFY(drawn > 100);
}

// An SVG chart is drawn, not pictured: its names are text a reader can
// find and copy.
void SkyTest::aVectorChartKeepsItsNamesAsText() {
  const ViewedChart viewed(Site("121.5", false, "25.05", true), QSize(879, 563));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("chart.svg"));
  QString error;
  QCOMPARE(WriteChart(path, viewed.chart, viewed.mask, QSize(879, 563), &error), ChartFileError::kNone);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QString svg = QString::fromUtf8(file.readAll());
  QVERIFY(!svg.contains(QStringLiteral("<image")));
  for (const PlaceLabel& label : viewed.view.chartLayout().labels) {
    QVERIFY2(svg.contains(label.text.toHtmlEscaped()), qPrintable(label.text));
  }
}


void SkyTest::wheelZoomKeepsThePointUnderThePointer_data() {
  QTest::addColumn<QPointF>("at");  // as fractions of the plot
  QTest::addColumn<int>("notches");
  QTest::newRow("middle, one in") << QPointF(0.5, 0.5) << 1;
  QTest::newRow("near the left end, three in") << QPointF(0.1, 0.7) << 3;
  QTest::newRow("high on the right, two in") << QPointF(0.8, 0.15) << 2;
  QTest::newRow("in, then one out") << QPointF(0.3, 0.4) << -1;
}

// The sky under the pointer stays under it as the wheel turns.
void SkyTest::wheelZoomKeepsThePointUnderThePointer() {
  QFETCH(QPointF, at);
  QFETCH(int, notches);
  ViewedChart viewed(Site("121.5", false, "25.05", true), QSize(879, 563));
  ChartView& view = viewed.view;
  if (notches < 0) view.zoomAbout(3, view.chartLayout().geometry.plot().center());
  const QRectF plot = view.chartLayout().geometry.plot();
  const QPointF pixel(plot.left() + at.x() * plot.width(), plot.top() + at.y() * plot.height());
  const QPointF before = view.chartLayout().geometry.ToSkyClamped(pixel);
  const SkyRect was = view.view();
  QWheelEvent wheel(pixel, view.mapToGlobal(pixel), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &wheel);
  QVERIFY(notches > 0 ? view.view().Width() < was.Width() : view.view().Width() > was.Width());
  const QPointF after = view.chartLayout().geometry.ToSkyClamped(pixel);
  QVERIFY2(std::fabs(std::remainder(after.x() - before.x(), 360.0)) < 1e-6 && std::fabs(after.y() - before.y()) < 1e-6,
           qPrintable(QStringLiteral("%1,%2 became %3,%4").arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
}

void SkyTest::keysZoomAndComeBack_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("closer");  // 1 closer, -1 farther, 0 the whole arc
  QTest::newRow("+") << int(Qt::Key_Plus) << 1;
  QTest::newRow("= (+ without shift)") << int(Qt::Key_Equal) << 1;
  QTest::newRow("-") << int(Qt::Key_Minus) << -1;
  QTest::newRow("0") << int(Qt::Key_0) << 0;
  QTest::newRow("Home") << int(Qt::Key_Home) << 0;
}

// From a zoomed chart, + and = come closer, - goes farther, 0 and Home
// show the whole arc again.
void SkyTest::keysZoomAndComeBack() {
  QFETCH(int, key);
  QFETCH(int, closer);
  ViewedChart viewed(Site("18.9", false, "69.6", true), QSize(879, 563));
  const SkyChart& chart = viewed.chart;
  ChartView& view = viewed.view;
  const SkyRect whole = view.view();
  QCOMPARE(whole, FitArc(chart));
  view.zoomAbout(2.5, view.chartLayout().geometry.plot().center() + QPointF(60, 20));
  const SkyRect was = view.view();
  QVERIFY(was.Width() < whole.Width());
  QTest::keyClick(&view, static_cast<Qt::Key>(key));
  if (closer == 0) {
    QCOMPARE(view.view(), whole);
  } else {
    QVERIFY(closer > 0 ? view.view().Width() < was.Width() : view.view().Width() > was.Width());
  }
}

void SkyTest::theHoverFollowsTheView_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("zoomedFirst");
  QTest::newRow("closer (+)") << int(Qt::Key_Plus) << false;
  QTest::newRow("panned (Right)") << int(Qt::Key_Right) << true;
  QTest::newRow("the whole arc again (0)") << int(Qt::Key_0) << true;
}

// With the pointer at rest on a dot, a zoom or a pan by the keyboard moves
// the dot away: what is marked as hovered, and its tooltip, go with it.
void SkyTest::theHoverFollowsTheView() {
  QFETCH(int, key);
  QFETCH(bool, zoomedFirst);
  ViewedChart viewed(Site("121.5", false, "25.05", true), QSize(879, 563));
  const SkyChart& chart = viewed.chart;
  ChartView& view = viewed.view;
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  if (zoomedFirst) view.zoomAbout(2.5, view.chartLayout().geometry.plot().center());
  // The dot farthest from the middle of the plot moves the most.
  const ChartGeometry& g = view.chartLayout().geometry;
  int far = -1;
  double farthest = -1;
  for (int i = 0; i < static_cast<int>(chart.satellites.size()); ++i) {
    const QPointF dot = g.ToPixel(chart.satellites[i].azimuth, chart.satellites[i].elevation);
    const double d = QLineF(dot, g.plot().center()).length();
    if (g.plot().adjusted(10, 10, -10, -10).contains(dot) && view.SatelliteAt(dot) == i && d > farthest) {
      far = i;
      farthest = d;
    }
  }
  QVERIFY(far >= 0);
  const SkySatellite& s = chart.satellites[far];
  const QPoint pointer = g.ToPixel(s.azimuth, s.elevation).toPoint();
  QTest::mouseMove(&view, QPoint(1, 1));  // from elsewhere, as a pointer comes
  QTest::mouseMove(&view, pointer);
  QTRY_COMPARE(view.hovered(), far);
  QTRY_VERIFY(QToolTip::isVisible());
  QTest::keyClick(&view, static_cast<Qt::Key>(key));
  QVERIFY2(view.SatelliteAt(pointer) != far, "the key left the dot under the pointer");
  view.repaint();
  QCOMPARE(view.hovered(), view.SatelliteAt(pointer));
  QTRY_VERIFY(!QToolTip::isVisible());
}

// A place left unnamed on the whole arc is named once the chart comes
// closer about it.
void SkyTest::zoomingInNamesWhatDidNotFit() {
  ViewedChart viewed(Site("121.5", false, "25.05", true), QSize(960, 540));
  const SkyChart& chart = viewed.chart;
  ChartView& view = viewed.view;
  std::vector<int> unnamed;
  for (int p = 0; p < static_cast<int>(chart.places.size()); ++p) {
    if (view.chartLayout().label_of[static_cast<std::size_t>(p)] < 0) unnamed.push_back(p);
  }
  if (unnamed.empty()) QSKIP("every place is named on the whole arc");
  for (const int p : unnamed) {
    view.setView(FitArc(chart));
    const SkySatellite& s = chart.satellites[chart.places[static_cast<std::size_t>(p)].first];
    view.zoomAbout(2, view.chartLayout().geometry.ToPixel(s.azimuth, s.elevation));
    QVERIFY2(view.chartLayout().label_of[static_cast<std::size_t>(p)] >= 0,
             qPrintable(PlaceName(chart, chart.places[static_cast<std::size_t>(p)])));
  }
}

// The names are placed on another core as the chart is first shown; its
// first layout takes them up only where the chart, its size and its view
// are still the ones they were placed for.
void SkyTest::namesPlacedAheadAreForTheChartShown_data() {
  QTest::addColumn<QString>("change");
  for (const char* change : {"nothing", "another site", "another size", "zoomed"}) {
    QTest::newRow(change) << QString::fromLatin1(change);
  }
}

void SkyTest::namesPlacedAheadAreForTheChartShown() {
  QFETCH(QString, change);
  SkyChart chart = Chart(Site("121.5", false, "25.05", true), DebianFixture(), {});
  HorizonMask mask;
  ChartView view(&chart, &mask);
  view.chartChanged();
  view.resize(879, 563);
  view.show();  // its first resize places the names ahead
  if (change == "another site") {
    chart = Chart(Site("151.2", false, "33.9", false), DebianFixture(), {});
    view.chartChanged();
  } else if (change == "another size") {
    view.resize(700, 500);
    QCoreApplication::sendPostedEvents();
    QTest::qWait(0);
  } else if (change == "zoomed") {
    SkyRect lower = view.view();
    lower.top = lower.bottom + lower.Height() / 2;
    view.setView(lower);
  }
  QCOMPARE(view.size(), change == "another size" ? QSize(700, 500) : QSize(879, 563));
  const ChartLayout fresh = LayOutChart(chart, view.rect(), view.view());
  const ChartLayout& shown = view.chartLayout();
  QCOMPARE(shown.geometry.plot(), fresh.geometry.plot());
  QCOMPARE(shown.labels.size(), fresh.labels.size());
  for (std::size_t i = 0; i < fresh.labels.size(); ++i) {
    QCOMPARE(shown.labels[i].text, fresh.labels[i].text);
    QCOMPARE(shown.labels[i].centre, fresh.labels[i].centre);
  }
}


void SkyTest::pressOnANameOrTheSky_data() {
  QTest::addColumn<bool>("onName");
  QTest::addColumn<double>("zoom");
  QTest::newRow("a name, whole arc") << true << 1.0;
  QTest::newRow("a name, zoomed") << true << 3.0;
  QTest::newRow("open sky, whole arc") << false << 1.0;
  QTest::newRow("open sky, zoomed") << false << 3.0;
}

// A press on a name selects its satellite and draws no horizon however the
// mouse then moves; a drag from the open sky draws it, zoomed or not.
void SkyTest::pressOnANameOrTheSky() {
  QFETCH(bool, onName);
  QFETCH(double, zoom);
  ViewedChart viewed(Site("121.5", false, "25.05", true), QSize(879, 563));
  const SkyChart& chart = viewed.chart;
  ChartView& view = viewed.view;
  view.zoomAbout(zoom, view.chartLayout().geometry.plot().center() + QPointF(150, 0));
  QSignalSpy clicked(&view, &ChartView::satelliteClicked);
  const ChartLayout& layout = view.chartLayout();
  QPoint press;
  int expected = -1;
  if (onName) {
    QVERIFY(!layout.labels.empty());
    // A name away from its dot: the press meets the name, not a dot.
    const auto far = std::max_element(layout.labels.begin(), layout.labels.end(), [](const auto& a, const auto& b) {
      return a.leader.length() < b.leader.length();
    });
    press = far->centre.toPoint();
    expected = chart.places[static_cast<std::size_t>(far->place)].first;
    QCOMPARE(view.PlaceAt(press), far->place);
  } else {
    const QPointF sky = layout.geometry.ToSkyClamped(layout.geometry.plot().center());
    press = layout.geometry.ToPixel(sky.x(), OpenSky(view, sky.x(), sky.y())).toPoint();
    QCOMPARE(view.PlaceAt(press), -1);
  }
  QTest::mousePress(&view, Qt::LeftButton, {}, press);
  for (int dx = 5; dx <= 60; dx += 5) QTest::mouseMove(&view, press + QPoint(dx, 0));
  QTest::mouseRelease(&view, Qt::LeftButton, {}, press + QPoint(60, 0));
  if (onName) {
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.front().front().toInt(), expected);
    QVERIFY(viewed.mask.IsEmpty());
  } else {
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!viewed.mask.IsEmpty());
  }
}

void SkyTest::theScaleFitsTheArc_data() {
  QTest::addColumn<QString>("lat");
  QTest::addColumn<double>("lowestStep");
  QTest::addColumn<double>("highestStep");
  QTest::newRow("Taipei") << "25.05" << 10.0 << 15.0;
  QTest::newRow("Reykjavik") << "64.1" << 2.0 << 5.0;
  QTest::newRow("Tromso") << "69.6" << 2.0 << 5.0;
  QTest::newRow("80N") << "80" << 0.5 << 1.0;
}

// The arc fills the chart at any latitude, its peak in the chart's upper
// half and its ends near the sides, under a grid numbered at steps of 1,
// 2, 5, 10, 15 or 30 degrees.
void SkyTest::theScaleFitsTheArc() {
  QFETCH(QString, lat);
  QFETCH(double, lowestStep);
  QFETCH(double, highestStep);
  const SkyChart chart = Chart(SiteInput{"18.9", false, lat, true, QDate(2026, 12, 13)}, {}, {});
  const ChartLayout layout = LayOutChart(chart, QRectF(0, 0, 879, 563));
  const ChartGeometry& g = layout.geometry;
  double top = g.plot().bottom(), left = g.plot().right(), right = g.plot().left();
  for (const QPointF& p : chart.arc) {
    const QPointF at = g.ToPixel(p.x(), p.y());
    QVERIFY(g.plot().adjusted(-0.5, -0.5, 0.5, 0.5).contains(at));
    top = std::min(top, at.y());
    left = std::min(left, at.x());
    right = std::max(right, at.x());
  }
  QVERIFY2(top < g.plot().center().y(), qPrintable(QString::number(top)));
  QVERIFY(top > g.plot().top() + g.plot().height() / 5);  // room above for names
  QVERIFY((right - left) / g.plot().width() > 0.65);  // the rest is room for names
  QVERIFY2(g.ElevationStep() >= lowestStep && g.ElevationStep() <= highestStep,
           qPrintable(QString::number(g.ElevationStep())));
}

void SkyTest::badSitesSayWhy_data() {
  QTest::addColumn<QString>("lon");
  QTest::addColumn<QString>("lat");
  QTest::addColumn<QString>("words");
  QTest::newRow("no longitude") << "" << "25" << "經度";
  QTest::newRow("no latitude") << "121.5" << "" << "緯度";
  QTest::newRow("too large") << "1e999" << "25" << "太大";
  QTest::newRow("beyond 81.3") << "121.5" << "85" << "81.3";
}

void SkyTest::badSitesSayWhy() {
  QFETCH(QString, lon);
  QFETCH(QString, lat);
  QFETCH(QString, words);
  const SkyChart chart =
      Chart(SiteInput{lon, false, lat, true, QDate(2026, 12, 13)}, CrowdedCatalogue(), {});
  QVERIFY2(ProblemText(chart).contains(words), qPrintable(ProblemText(chart)));
  QVERIFY(chart.satellites.empty());
  QVERIFY(chart.arc.empty());
}

void SkyTest::maskStrokesAndUndo() {
  HorizonMask mask;
  QVERIFY(mask.IsEmpty());
  QVERIFY(!mask.CanUndo());
  mask.BeginStroke();
  mask.DrawSegment(170, 10, 190, 30);
  QCOMPARE(mask.HeightAtDegree(170), 10.0);
  QCOMPARE(mask.HeightAtDegree(180), 20.0);
  QCOMPARE(mask.HeightAtDegree(190), 30.0);
  QCOMPARE(mask.HeightAtDegree(191), 0.0);
  QCOMPARE(mask.HeightAt(180.5), 20.5);
  // Across north, the short way round; heights clamped to 0..90.
  mask.BeginStroke();
  mask.DrawSegment(355, 95, 5, -4);
  QCOMPARE(mask.HeightAtDegree(355), 90.0);
  QCOMPARE(mask.HeightAtDegree(5), 0.0);
  QCOMPARE(mask.HeightAtDegree(180), 20.0);
  mask.Clear();
  QVERIFY(mask.IsEmpty());
  QVERIFY(mask.Undo());  // the clear
  QCOMPARE(mask.HeightAtDegree(355), 90.0);
  QVERIFY(mask.Undo());  // the second stroke
  QCOMPARE(mask.HeightAtDegree(355), 0.0);
  QCOMPARE(mask.HeightAtDegree(180), 20.0);
  QVERIFY(mask.Undo());
  QVERIFY(mask.IsEmpty());
  QVERIFY(!mask.Undo());
}

void SkyTest::maskHidesSatellites() {
  HorizonMask mask;
  SkyChart chart = Chart(Site("121.5", false, "25.05", true), CrowdedCatalogue(), mask);
  QVERIFY(std::none_of(chart.satellites.begin(), chart.satellites.end(),
                       [](const SkySatellite& s) { return s.hidden; }));
  // A wall 45 degrees high from 200 to 260 degrees of azimuth.
  mask.BeginStroke();
  mask.DrawSegment(200, 45, 260, 45);
  ApplyMask(chart, mask);
  for (const SkySatellite& s : chart.satellites) {
    // Within the wall, hidden below its top; clear of it, never (a degree
    // either side the wall's edge slopes).
    if (s.azimuth >= 200 && s.azimuth <= 260) QCOMPARE(s.hidden, s.elevation < 45);
    if (s.azimuth < 199 || s.azimuth > 261) QVERIFY(!s.hidden);
  }
  QVERIFY(std::any_of(chart.satellites.begin(), chart.satellites.end(),
                      [](const SkySatellite& s) { return s.hidden; }));
}

void SkyTest::maskRefusesBadHeights() {
  HorizonMask mask;
  QVERIFY(!mask.SetHeights(std::vector<double>(359, 1)));
  std::vector<double> heights(360, 10);
  heights[7] = 91;
  QVERIFY(!mask.SetHeights(heights));
  heights[7] = std::nan("");
  QVERIFY(!mask.SetHeights(heights));
  heights[7] = 0;
  QVERIFY(mask.SetHeights(heights));
  QCOMPARE(mask.HeightAtDegree(100), 10.0);
}

void SkyTest::windowRemembersSiteAndHorizon() {
  const QString path = dir_.filePath(QStringLiteral("remember.ini"));
  {
    QSettings settings(path, QSettings::IniFormat);
    SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
    window.findChild<QLineEdit*>(QStringLiteral("longitude"))->setText(QStringLiteral("151.2"));
    window.findChild<QLineEdit*>(QStringLiteral("latitude"))->setText(QStringLiteral("33.87"));
    for (QRadioButton* b : window.findChildren<QRadioButton*>()) {
      if (b->text() == QStringLiteral("南緯")) b->setChecked(true);
    }
    auto* view = window.findChild<ChartView*>();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const ChartGeometry g = view->chartLayout().geometry;
    // A press on a name would pick its satellite: start in the open sky.
    double start = 20;
    for (const double e : {20.0, 23.0, 17.0, 26.0, 14.0, 30.0}) {
      if (view->PlaceAt(g.ToPixel(30, e)) < 0) {
        start = e;
        break;
      }
    }
    QTest::mousePress(view, Qt::LeftButton, {}, g.ToPixel(30, start).toPoint());
    QTest::mouseMove(view, g.ToPixel(40, 20).toPoint());
    QTest::mouseMove(view, g.ToPixel(50, 20).toPoint());
    QTest::mouseRelease(view, Qt::LeftButton, {}, g.ToPixel(50, 20).toPoint());
    QVERIFY(!window.mask().IsEmpty());
  }
  QSettings settings(path, QSettings::IniFormat);
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("longitude"))->text(), QStringLiteral("151.2"));
  QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("latitude"))->text(), QStringLiteral("33.87"));
  QCOMPARE(window.chart().centre_azimuth, 0.0);  // southern: faces north
  QVERIFY(std::fabs(window.mask().HeightAt(40) - 20) < 1);
}

void SkyTest::windowMendsABrokenRememberedHorizon_data() {
  QTest::addColumn<QStringList>("stored");
  QTest::addColumn<int>("bad");
  QStringList whole;
  for (int a = 0; a < 360; ++a) whole << QString::number(a % 10);
  QTest::newRow("short, with a word") << QStringList{"1", "x", "3"} << 357 + 1;
  QStringList high = whole;
  high[5] = QStringLiteral("95");
  QTest::newRow("one too high") << high << 1;
  QStringList notNumbers = whole;
  notNumbers[7] = QStringLiteral("nan");
  notNumbers[8] = QStringLiteral("-1");
  QTest::newRow("not a number, below 0") << notNumbers << 2;
  QTest::newRow("too long") << (whole + QStringList{"4", "4"}) << 2;
}

// A damaged remembered horizon: what can be read is kept, the window says
// so, and the setting is written back clean.
void SkyTest::windowMendsABrokenRememberedHorizon() {
  QFETCH(QStringList, stored);
  QFETCH(int, bad);
  const QString path = dir_.filePath(QStringLiteral("broken.ini"));
  QFile::remove(path);
  {
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("horizon/heights"), stored);
  }
  {
    QSettings settings(path, QSettings::IniFormat);
    SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
    QVERIFY(!window.chart().satellites.empty());
    QVERIFY2(window.message().contains(QStringLiteral("%1 個高度讀不出來").arg(bad)), qPrintable(window.message()));
    for (int a = 0; a < std::min(360, static_cast<int>(stored.size())); ++a) {
      bool number = false;
      const double h = stored[a].toDouble(&number);
      QCOMPARE(window.mask().HeightAtDegree(a), number && h >= 0 && h <= 90 ? h : 0.0);
    }
  }
  QSettings settings(path, QSettings::IniFormat);
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  QVERIFY2(window.message().isEmpty(), qPrintable(window.message()));
  QCOMPARE(window.mask().HeightAtDegree(2), stored.size() > 3 ? 2.0 : 3.0);
}

void SkyTest::tableAndChartSelectTogether() {
  QSettings settings(dir_.filePath(QStringLiteral("select.ini")), QSettings::IniFormat);
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  auto* table = window.findChild<QTableView*>(QStringLiteral("satellites"));
  auto* view = window.findChild<ChartView*>();
  const auto rowSatellite = [table] {
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().data(SkyWindow::kSatelliteRole).toInt();
  };
  // Chart to table, sorted by name, then by elevation.
  window.Select(10);
  QCOMPARE(view->selected(), 10);
  QCOMPARE(rowSatellite(), 10);
  table->sortByColumn(SkyWindow::kName, Qt::DescendingOrder);
  QCOMPARE(rowSatellite(), 10);
  // Table to chart.
  table->sortByColumn(SkyWindow::kElevation, Qt::AscendingOrder);
  table->selectRow(5);
  QCOMPARE(window.selected(), rowSatellite());
  QCOMPARE(view->selected(), window.selected());
  // A click on a point.
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const SkySatellite& target = window.chart().satellites[20];
  const ChartGeometry g = view->chartLayout().geometry;
  QTest::mouseClick(view, Qt::LeftButton, {}, g.ToPixel(target.azimuth, target.elevation).toPoint());
  QCOMPARE(view->selected(), view->SatelliteAt(g.ToPixel(target.azimuth, target.elevation)));
  QCOMPARE(rowSatellite(), window.selected());
  QVERIFY(window.findChild<QLabel*>(QStringLiteral("details"))->text().contains(
      window.chart().satellites[window.selected()].name));
  QCOMPARE(window.findChild<LnbView*>()->skew(), window.chart().satellites[window.selected()].skew);
}

void SkyTest::dragOnTheChartDrawsTheHorizon() {
  QSettings settings(dir_.filePath(QStringLiteral("drag.ini")), QSettings::IniFormat);
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* view = window.findChild<ChartView*>();
  const ChartGeometry g = view->chartLayout().geometry;
  const double e = OpenSky(*view, 200, 50);
  QTest::mousePress(view, Qt::LeftButton, {}, g.ToPixel(200, e).toPoint());
  for (int a = 205; a <= 260; a += 5) QTest::mouseMove(view, g.ToPixel(a, e).toPoint());
  QTest::mouseRelease(view, Qt::LeftButton, {}, g.ToPixel(260, e).toPoint());
  int hidden = 0;
  for (const SkySatellite& s : window.chart().satellites) hidden += s.hidden;
  QVERIFY(hidden > 0);
  // Listed as hidden too.
  auto* table = window.findChild<QTableView*>(QStringLiteral("satellites"));
  int listed = 0;
  for (int row = 0; row < table->model()->rowCount(); ++row) {
    listed += table->model()->index(row, SkyWindow::kState).data().toString() == QStringLiteral("被遮蔽");
  }
  QCOMPARE(listed, hidden);
  // Undo takes the stroke away.
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(window.mask().IsEmpty());
  for (const SkySatellite& s : window.chart().satellites) QVERIFY(!s.hidden);
}

void SkyTest::badInputInTheWindow() {
  QSettings settings(dir_.filePath(QStringLiteral("bad.ini")), QSettings::IniFormat);
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  QVERIFY(!window.chart().satellites.empty());
  window.Select(3);
  window.findChild<QLineEdit*>(QStringLiteral("latitude"))->setText(QStringLiteral("85"));
  QVERIFY(window.message().contains(QStringLiteral("81.3")));
  QVERIFY(window.chart().satellites.empty());  // no stale chart
  QCOMPARE(window.selected(), -1);
  auto* table = window.findChild<QTableView*>(QStringLiteral("satellites"));
  QCOMPARE(table->model()->rowCount(), 0);
  window.findChild<QLineEdit*>(QStringLiteral("latitude"))->setText(QString());
  QVERIFY(window.message().contains(QStringLiteral("緯度")));
  window.findChild<QLineEdit*>(QStringLiteral("latitude"))->setText(QStringLiteral("25"));
  QVERIFY(window.message().isEmpty());
  QVERIFY(!window.chart().satellites.empty());
}

void SkyTest::typingIsDrawnWhenItPauses_data() {
  QTest::addColumn<QString>("then");  // what follows the keys
  QTest::newRow("a pause") << "pause";
  QTest::newRow("Enter") << "enter";
  QTest::newRow("leaving the box") << "tab";
  QTest::newRow("closing the window") << "close";
}

// Keys typed in a site box draw no half-typed site (1E, 10E): the chart
// follows once typing pauses, or at once on Enter or on leaving the box;
// a site typed just before the window closes is still remembered.
void SkyTest::typingIsDrawnWhenItPauses() {
  QFETCH(QString, then);
  const QString path = dir_.filePath(QStringLiteral("typing.ini"));
  QFile::remove(path);
  {
    QSettings settings(path, QSettings::IniFormat);
    auto window = std::make_unique<SkyWindow>(
        &settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto* lon = window->findChild<QLineEdit*>(QStringLiteral("longitude"));
    lon->setFocus(Qt::TabFocusReason);
    lon->selectAll();
    QTest::keyClicks(lon, QStringLiteral("100"));
    QCOMPARE(lon->text(), QStringLiteral("100"));
    QCOMPARE(window->chart().site_lon_east, 121.5);
    if (then == QLatin1String("pause")) {
      QTRY_COMPARE(window->chart().site_lon_east, 100.0);
    } else if (then == QLatin1String("enter")) {
      QTest::keyClick(lon, Qt::Key_Return);
      QCOMPARE(window->chart().site_lon_east, 100.0);
    } else if (then == QLatin1String("tab")) {
      QTest::keyClick(lon, Qt::Key_Tab);
      QVERIFY(QApplication::focusWidget() != lon);
      QCOMPARE(window->chart().site_lon_east, 100.0);
    }
  }
  QSettings settings(path, QSettings::IniFormat);
  QCOMPARE(settings.value(QStringLiteral("site/longitude")).toString(), QStringLiteral("100"));
}

// Counts the pixels of a colour near a point of the chart.
int PixelsNear(const QImage& image, QPointF at, const QColor& colour, int radius = 3) {
  int found = 0;
  for (int y = int(at.y()) - radius; y <= int(at.y()) + radius; ++y) {
    for (int x = int(at.x()) - radius; x <= int(at.x()) + radius; ++x) {
      if (image.rect().contains(x, y) && QColor(image.pixel(x, y)) == colour) ++found;
    }
  }
  return found;
}

void SkyTest::motorGreysTheArcBeyondItsTravel() {
  constexpr double kLimit = 30;
  // No satellites: their points are desktop blue too.
  const SkyChart chart = Chart(Site("121.5", false, "25.05", true), {}, {}, kLimit);
  QCOMPARE(chart.arc_motor_angle.size(), chart.arc.size());
  QVERIFY(chart.reach && chart.reach->limited_by_motor);
  QImage image(960, 540, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  PaintChart(painter, image.rect(), chart, {});
  painter.end();
  const ChartGeometry g = LayOutChart(chart, image.rect()).geometry;
  // Sample the arc between the satellites' points: inside the travel it is
  // drawn in the desktop blue, beyond it in none of it.
  int inside = 0, beyond = 0;
  for (std::size_t i = 1; i < chart.arc.size(); i += 8) {
    const double angle = std::fabs(chart.arc_motor_angle[i]);
    if (std::fabs(angle - kLimit) < 3) continue;  // where the two styles meet
    const QPointF on = g.ToPixel(chart.arc[i].x(), chart.arc[i].y());
    const int blue = PixelsNear(image, on, dishaim::ui::kDesktop, 1);
    if (angle < kLimit) {
      ++inside;
      QVERIFY2(blue > 0, qPrintable(QString::number(angle)));
    } else {
      ++beyond;
      QVERIFY2(blue == 0, qPrintable(QString::number(angle)));
    }
  }
  QVERIFY(inside > 5 && beyond > 5);
  // A fixed dish has the whole arc in blue, and no motor figures.
  const SkyChart fixed = Chart(Site("121.5", false, "25.05", true), {}, {});
  QVERIFY(!fixed.motor_limit && !fixed.reach);
}

void SkyTest::motorSettingShowsTheMountAndIsRemembered() {
  const QString path = dir_.filePath(QStringLiteral("motor.ini"));
  QRect chartPlace;
  {
    QSettings settings(path, QSettings::IniFormat);
    SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* mount = window.findChild<QLabel*>(QStringLiteral("mount"));
    auto* limit = window.findChild<QSpinBox*>(QStringLiteral("motorLimit"));
    auto* view = window.findChild<ChartView*>();
    QVERIFY(mount->text().isEmpty());
    QVERIFY(!limit->isEnabled());
    chartPlace = view->geometry();
    window.findChild<QCheckBox*>(QStringLiteral("motor"))->setChecked(true);
    QVERIFY(limit->isEnabled());
    QCOMPARE(limit->value(), 75);
    // Taipei at 25.05N: the axis 64.95 above the horizon, the dish 4.22 down.
    QVERIFY2(mount->text().startsWith(QStringLiteral("馬達仰角 64.95　偏移角 4.22　可及 ")),
             qPrintable(mount->text()));
    QVERIFY(window.chart().motor_limit == 75.0);
    limit->setValue(40);
    QCOMPARE(*window.chart().motor_limit, 40.0);
    QCOMPARE(view->geometry(), chartPlace);  // nothing moved
    // The selection names the motor angle and its command.
    int far = -1;
    for (int i = 0; i < static_cast<int>(window.chart().satellites.size()); ++i) {
      if (std::fabs(window.chart().satellites[i].motor_angle) > 50) far = i;
    }
    QVERIFY(far >= 0);
    window.Select(far);
    const QString details = window.findChild<QLabel*>(QStringLiteral("details"))->text();
    QVERIFY2(details.contains(QStringLiteral("\n馬達角 ")) &&
                 details.contains(QStringLiteral("\nDiSEqC E0 31 6E ")) &&
                 details.contains(QStringLiteral("超出馬達轉動範圍")),
             qPrintable(details));
  }
  QSettings settings(path, QSettings::IniFormat);
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  QVERIFY(window.findChild<QCheckBox*>(QStringLiteral("motor"))->isChecked());
  QCOMPARE(window.findChild<QSpinBox*>(QStringLiteral("motorLimit"))->value(), 40);
  QCOMPARE(*window.chart().motor_limit, 40.0);
}

void SkyTest::aMinusWithASideIsRefused_data() {
  QTest::addColumn<QString>("lon");
  QTest::addColumn<bool>("west");
  QTest::addColumn<QString>("lat");
  QTest::addColumn<bool>("north");
  QTest::addColumn<QString>("words");
  QTest::newRow("-25.05, 北緯") << "121.5" << false << "-25.05" << true << "南緯";
  QTest::newRow("-25.05, 南緯") << "121.5" << false << "-25.05" << false << "南緯";
  QTest::newRow("-121.5, 東經") << "-121.5" << false << "25.05" << true << "西經";
}

// A minus with a side chosen could be read two ways: the window says so
// rather than mix the two readings in one chart.
void SkyTest::aMinusWithASideIsRefused() {
  QFETCH(QString, lon);
  QFETCH(bool, west);
  QFETCH(QString, lat);
  QFETCH(bool, north);
  QFETCH(QString, words);
  QSettings settings(dir_.filePath(QStringLiteral("minus.ini")), QSettings::IniFormat);
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  for (QRadioButton* b : window.findChildren<QRadioButton*>()) {
    if (b->text() == (west ? QStringLiteral("西經") : QStringLiteral("東經"))) b->setChecked(true);
    if (b->text() == (north ? QStringLiteral("北緯") : QStringLiteral("南緯"))) b->setChecked(true);
  }
  window.findChild<QLineEdit*>(QStringLiteral("longitude"))->setText(lon);
  window.findChild<QLineEdit*>(QStringLiteral("latitude"))->setText(lat);
  QVERIFY2(window.message().contains(QStringLiteral("負號")) && window.message().contains(words),
           qPrintable(window.message()));
  QVERIFY(window.chart().satellites.empty());
  QVERIFY(window.chart().arc.empty());
}

// The calculator's angles, the skew, the bearing and the motor figures of
// a satellite on the chart are those the core gives for the one site.
void SkyTest::everyFigureFromOneSite() {
  const SkyChart chart = Chart(Site("121.5", false, "25.05", false), CrowdedCatalogue(), {});
  QVERIFY(!chart.north);
  QCOMPARE(chart.site_lat, -25.05);
  const dishaim::Observer o = dishaim::Observe(
      dishaim::Site{{{false, 121.5}, false}, {{false, 25.05}, true}}, dishaim::DecimalYear(DayOf(QDate(2026, 12, 13))));
  QCOMPARE(chart.declination, o.declination.degrees);
  QVERIFY(chart.satellites.size() > 50);
  for (const SkySatellite& s : chart.satellites) {
    const dishaim::Sighting seen =
        dishaim::See(o, dishaim::SatelliteLongitude::FromFixed4(s.lon));
    QCOMPARE(s.azimuth_text, QString::fromStdString(seen.shown.azimuth));
    QCOMPARE(s.skew, seen.skew);
    QCOMPARE(s.bearing, seen.bearing);
    QCOMPARE(s.motor_angle, seen.motor_angle);
    // A southern site: the satellites lie to the north, skews the southern way.
    QVERIFY(s.azimuth < 90 || s.azimuth > 270);
  }
}

// -0.001 of skew is "0.00" with no way to turn, in the table, the panel and
// the tooltip alike, as dishaim-cli prints it.
void SkyTest::aSkewThatShowsAsZeroHasNoTurn() {
  dishaim::Satellite one;
  one.name = "Near";
  one.lon = dishaim::Fixed4{100000};
  QSettings settings(dir_.filePath(QStringLiteral("zero.ini")), QSettings::IniFormat);
  SkyWindow window(&settings, dishaim::Catalogue{{one}, {}, dishaim::CatalogueStatus::kRead});
  window.findChild<QLineEdit*>(QStringLiteral("longitude"))->setText(QStringLiteral("9.9999"));
  window.findChild<QLineEdit*>(QStringLiteral("latitude"))->setText(QStringLiteral("40"));
  QCOMPARE(window.chart().satellites.size(), std::size_t{1});
  QVERIFY(window.chart().satellites[0].skew < 0);
  window.Select(0);
  const QString details = window.findChild<QLabel*>(QStringLiteral("details"))->text();
  QVERIFY2(details.contains(QStringLiteral("極化角 0.00\n")), qPrintable(details));
  QVERIFY(!details.contains(QStringLiteral("時針")));
  auto* table = window.findChild<QTableView*>(QStringLiteral("satellites"));
  QCOMPARE(table->model()->index(0, 4).data().toString(), QStringLiteral("0.00"));
  QCOMPARE(SkewText(-0.001), QStringLiteral("0.00"));
  QCOMPARE(SkewText(37.544), QStringLiteral("+37.54 從天線背後看順時針"));
}

// 359.9E is 0.1W: the whole arc, not half of it.
void SkyTest::aSitePastOneEightyIsTheSamePlace() {
  const SkyChart typed = Chart(Site("359.9", false, "40", true), CrowdedCatalogue(), {});
  const SkyChart same = Chart(Site("0.1", true, "40", true), CrowdedCatalogue(), {});
  QCOMPARE(typed.arc, same.arc);
  QCOMPARE(typed.satellites.size(), same.satellites.size());
  QCOMPARE(typed.site_lon_east, -0.1);
  double west = 360, east = 0;
  for (const QPointF& p : typed.arc) {
    west = std::min(west, p.x());
    east = std::max(east, p.x());
  }
  QVERIFY(west < 110 && east > 250);  // from the east horizon round to the west
}

// The day's sun in Taipei (the test runs in TZ=CST-8, Taiwan's time): up
// from about 6:10 to 18:00 on 10 March, each whole hour marked once and in
// order, highest near the meridian near noon.
void SkyTest::sunPathMarksTheHours() {
  SiteInput site = Site("121.5654", false, "25.0330", true);
  site.date = QDate(2027, 3, 10);
  const SkyChart chart = Chart(site, {}, {});
  std::vector<int> hours;
  const SunPathPoint* highest = nullptr;
  for (const SunPathPoint& p : chart.sun_path) {
    QVERIFY(p.elevation >= 0);
    if (p.hour >= 0) hours.push_back(p.hour);
    if (!highest || p.elevation > highest->elevation) highest = &p;
  }
  QCOMPARE(hours, (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
  QVERIFY(highest);
  // Near the equinox the sun culminates at about 90 less the latitude,
  // and 4 degrees lower on 10 March.
  QVERIFY2(std::fabs(highest->elevation - 60.9) < 0.3, qPrintable(QString::number(highest->elevation)));
  QVERIFY(std::fabs(highest->azimuth - 180) < 3);
  QCOMPARE(chart.day_to - chart.day_from, 86400.0);
  // One stretch of daylight: nothing joins across a night.
  for (const SunPathPoint& p : chart.sun_path) QVERIFY(!p.after_night);
  // Midnight in Taiwan is 16:00 UTC the day before.
  QCOMPARE(chart.day_from, 1804608000.0);  // 2027-03-09T16:00:00Z
}

// A satellite's outage days this year, a line per run of days, for the
// dish the user sets (remembered), and the day's shadow moment.
// Seen from Manaus on Taiwan's calendar day (midnight in Taiwan is noon
// there), the sun sets and rises again: two stretches, the second marked
// so that no line crosses the night.
void SkyTest::sunPathBreaksAtNight() {
  SiteInput site = Site("60.0", true, "3.1", false);
  site.date = QDate(2027, 3, 10);
  const SkyChart chart = Chart(site, {}, {});
  QVERIFY(!chart.sun_path.empty());
  QVERIFY(!chart.sun_path.front().after_night);
  QCOMPARE(std::count_if(chart.sun_path.begin(), chart.sun_path.end(),
                         [](const SunPathPoint& p) { return p.after_night; }),
           std::ptrdiff_t{1});
}

void SkyTest::panelGivesTheSunOutagesAndTheShadow() {
  const QString path = dir_.filePath(QStringLiteral("sun.ini"));
  {
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("date/today"), false);
    settings.setValue(QStringLiteral("date/day"), QStringLiteral("2026-12-13"));
    settings.setValue(QStringLiteral("site/longitude"), QStringLiteral("121.5654"));
    settings.setValue(QStringLiteral("site/latitude"), QStringLiteral("25.0330"));
  }
  QSettings settings(path, QSettings::IniFormat);
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  int at105_5 = -1;
  for (int i = 0; i < static_cast<int>(window.chart().satellites.size()); ++i) {
    if (window.chart().satellites[i].lon.count == 1055000) at105_5 = i;
  }
  QVERIFY(at105_5 >= 0);
  window.Select(at105_5);
  auto* details = window.findChild<QLabel*>(QStringLiteral("details"));
  // The outage days of 2026 from the core, grouped here as the panel should.
  const double ku = dishaim::OutageThresholdDeg(0.6, 12.5);
  const auto outages = dishaim::SunOutages(121.5654, 25.0330, 105.5, window.chart().year_from,
                                           window.chart().year_to, ku);
  QVERIFY(outages.size() > 10);
  const auto day = [](double utc) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(utc + 0.5)).date().toString(QStringLiteral("M/d"));
  };
  const QString text = details->text();
  QVERIFY2(text.contains(QStringLiteral("日凌 (1.65°)")), qPrintable(text));
  QVERIFY2(text.contains(QStringLiteral("  %1–").arg(day(outages.front().peak))), qPrintable(text));
  QVERIFY2(text.contains(QStringLiteral("–%1 ").arg(day(outages.back().peak))), qPrintable(text));
  QCOMPARE(text.count(QStringLiteral("\n  ")), 2);  // spring and autumn
  // Every day, to the second, in the tooltip.
  QCOMPARE(details->toolTip().count(QLatin1Char('\n')), static_cast<qsizetype>(outages.size()));
  // The shadow moment that astropy puts at 05:50:51 UTC, 13:50:51 in Taiwan.
  QVERIFY2(text.contains(QStringLiteral("影子對準 13:50:5")), qPrintable(text));
  // A bigger dish: a narrower beam, fewer days; remembered.
  window.findChild<QDoubleSpinBox*>(QStringLiteral("dish"))->setValue(1.8);
  QVERIFY2(details->text().contains(QStringLiteral("日凌 (0.72°)")), qPrintable(details->text()));
  QCOMPARE(settings.value(QStringLiteral("sun/dish")).toDouble(), 1.8);
}

namespace {

// Tab pressed on whatever has focus, as a user would.
void PressTab(Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
}

}  // namespace

// Tab enters the table and leaves it again, and the whole round reaches
// the details text.
void SkyTest::tabGoesThroughTheTable() {
  QSettings settings(dir_.filePath(QStringLiteral("tab.ini")), QSettings::IniFormat);
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  auto* table = window.findChild<QTableView*>(QStringLiteral("satellites"));
  auto* details = window.findChild<QLabel*>(QStringLiteral("details"));
  table->setFocus(Qt::TabFocusReason);
  QCOMPARE(QApplication::focusWidget(), table);
  PressTab();
  QVERIFY(QApplication::focusWidget() != table);
  QVERIFY(window.isAncestorOf(QApplication::focusWidget()));
  PressTab(Qt::ShiftModifier);
  QCOMPARE(QApplication::focusWidget(), table);
  // Round the window: the table and the details each once.
  QWidget* first = QApplication::focusWidget();
  bool sawDetails = false;
  int presses = 0;
  do {
    PressTab();
    sawDetails = sawDetails || QApplication::focusWidget() == details;
  } while (QApplication::focusWidget() != first && ++presses < 60);
  QVERIFY(presses < 60);
  QVERIFY(sawDetails);
}

void SkyTest::firstArrowSelectsTheFirstRow_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("sortColumn");
  QTest::newRow("down, sky order") << int(Qt::Key_Down) << -1;
  QTest::newRow("up, sky order") << int(Qt::Key_Up) << -1;
  QTest::newRow("down, by name") << int(Qt::Key_Down) << int(SkyWindow::kName);
}

// Tabbing into the table and pressing an arrow picks the first row.
void SkyTest::firstArrowSelectsTheFirstRow() {
  QFETCH(int, key);
  QFETCH(int, sortColumn);
  QSettings settings(dir_.filePath(QStringLiteral("arrow.ini")), QSettings::IniFormat);
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  auto* table = window.findChild<QTableView*>(QStringLiteral("satellites"));
  table->sortByColumn(sortColumn, Qt::AscendingOrder);
  table->setFocus(Qt::TabFocusReason);
  QCOMPARE(window.selected(), -1);
  QTest::keyClick(table, Qt::Key(key));
  QCOMPARE(window.selected(), table->model()->index(0, 0).data(SkyWindow::kSatelliteRole).toInt());
  QTest::keyClick(table, Qt::Key_Down);
  QCOMPARE(window.selected(), table->model()->index(1, 0).data(SkyWindow::kSatelliteRole).toInt());
}

void SkyTest::undoKeyWorksFromATextBox_data() {
  QTest::addColumn<QString>("box");
  QTest::newRow("longitude") << QStringLiteral("longitude");
  QTest::newRow("latitude") << QStringLiteral("latitude");
  QTest::newRow("frequency") << QStringLiteral("frequency");
  QTest::newRow("dish") << QStringLiteral("dish");
}

// Ctrl+Z, as 復原遮蔽 promises, from a text box with nothing typed to undo;
// one where the user has typed undoes the typing first.
void SkyTest::undoKeyWorksFromATextBox() {
  QFETCH(QString, box);
  QSettings settings(dir_.filePath(QStringLiteral("undokey.ini")), QSettings::IniFormat);
  settings.clear();
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  auto* view = window.findChild<ChartView*>();
  const ChartGeometry g = view->chartLayout().geometry;
  const double e = OpenSky(*view, 200, 50);
  QTest::mousePress(view, Qt::LeftButton, {}, g.ToPixel(200, e).toPoint());
  for (int a = 205; a <= 260; a += 5) QTest::mouseMove(view, g.ToPixel(a, e).toPoint());
  QTest::mouseRelease(view, Qt::LeftButton, {}, g.ToPixel(260, e).toPoint());
  QVERIFY(!window.mask().IsEmpty());
  auto* text = window.findChild<QWidget*>(box);
  QVERIFY(text);
  text->setFocus(Qt::MouseFocusReason);
  QCOMPARE(QApplication::focusWidget(), text);
  QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(window.mask().IsEmpty());
  // Typed text is the box's own to undo.
  if (auto* edit = qobject_cast<QLineEdit*>(text)) {
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_5);
    const QString typed = edit->text();
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(edit->text() != typed);
  }
}

// Selecting, a message and a satellite with a long name move neither the
// chart nor the mask buttons.
void SkyTest::theLayoutStaysPut() {
  std::vector<dishaim::Satellite> catalogue = CrowdedCatalogue();
  catalogue[catalogue.size() / 2].name = "A satellite whose name runs on and on and on, longer than any";
  QSettings settings(dir_.filePath(QStringLiteral("still.ini")), QSettings::IniFormat);
  settings.clear();
  SkyWindow window(&settings, dishaim::Catalogue{catalogue, {}, dishaim::CatalogueStatus::kRead});
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* view = window.findChild<ChartView*>();
  auto* undo = window.findChild<QWidget*>(QStringLiteral("undo"));
  auto* clear = window.findChild<QWidget*>(QStringLiteral("clear"));
  const auto place = [&window](QWidget* w) {
    QApplication::processEvents();
    return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
  };
  const QRect chart = place(view), undoAt = place(undo), clearAt = place(clear);
  for (int i = 0; i < static_cast<int>(window.chart().satellites.size()); i += 29) {
    window.Select(i);
    QCOMPARE(place(view), chart);
  }
  for (int i = 0; i < static_cast<int>(window.chart().satellites.size()); ++i) {
    if (window.chart().satellites[i].name.startsWith(QStringLiteral("A satellite"))) window.Select(i);
  }
  QVERIFY(window.selected() >= 0);
  QCOMPARE(place(view), chart);
  QCOMPARE(place(undo), undoAt);
  QCOMPARE(place(clear), clearAt);
  window.findChild<QLineEdit*>(QStringLiteral("latitude"))->setText(QStringLiteral("85"));
  QVERIFY(!window.message().isEmpty());
  QCOMPARE(place(view), chart);
  QCOMPARE(place(clear), clearAt);
  window.findChild<QLineEdit*>(QStringLiteral("latitude"))->setText(QStringLiteral("25.05"));
  QVERIFY(window.message().isEmpty());
  QCOMPARE(place(view), chart);
}

// Taipei's roof is not on Sydney's chart, and comes back with Taipei, also
// typed as 481.5 and after a restart; an old single horizon goes to the site
// remembered with it.
void SkyTest::eachSiteHasItsOwnHorizon() {
  const QString path = dir_.filePath(QStringLiteral("sites.ini"));
  QFile::remove(path);
  const auto siteTo = [](SkyWindow& window, const char* lon, const char* lat) {
    window.findChild<QLineEdit*>(QStringLiteral("longitude"))->setText(QString::fromLatin1(lon));
    window.findChild<QLineEdit*>(QStringLiteral("latitude"))->setText(QString::fromLatin1(lat));
  };
  const auto anyHidden = [](const SkyWindow& window) {
    return std::any_of(window.chart().satellites.begin(), window.chart().satellites.end(),
                       [](const SkySatellite& s) { return s.hidden; });
  };
  {
    QSettings settings(path, QSettings::IniFormat);
    // Before each site had its own: one list for whatever site was shown.
    QStringList old;
    for (int a = 0; a < 360; ++a) old << QString::number(a >= 100 && a <= 140 ? 30 : 0);
    settings.setValue(QStringLiteral("horizon/heights"), old);
  }
  {
    QSettings settings(path, QSettings::IniFormat);
    SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
    QCOMPARE(window.mask().HeightAtDegree(120), 30.0);  // Taipei, the first run's site
    QVERIFY(anyHidden(window));
    siteTo(window, "151.2", "33.9");
    QVERIFY(window.mask().IsEmpty());
    QVERIFY(!anyHidden(window));
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("clear"))->isEnabled());
    siteTo(window, "481.5", "25.05");
    QCOMPARE(window.mask().HeightAtDegree(120), 30.0);
    siteTo(window, "121.501", "25.05");
    QCOMPARE(window.mask().HeightAtDegree(120), 30.0);
    siteTo(window, "151.2", "33.9");
  }
  QSettings settings(path, QSettings::IniFormat);
  QVERIFY(!settings.contains(QStringLiteral("horizon/heights")));
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  QVERIFY(window.mask().IsEmpty());  // Sydney, remembered
  siteTo(window, "121.5", "25.05");
  QCOMPARE(window.mask().HeightAtDegree(120), 30.0);
}

// 今天 checked: the greyed box shows today; unchecked, the day chosen
// before, which is what is remembered.
void SkyTest::todayShowsToday() {
  const QString path = dir_.filePath(QStringLiteral("today.ini"));
  QFile::remove(path);
  const QDate chosen(2027, 3, 10);
  {
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("date/today"), true);
    settings.setValue(QStringLiteral("date/day"), chosen.toString(Qt::ISODate));
  }
  QSettings settings(path, QSettings::IniFormat);
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  auto* today = window.findChild<QCheckBox*>(QStringLiteral("today"));
  auto* date = window.findChild<QDateEdit*>(QStringLiteral("date"));
  QVERIFY(today->isChecked());
  QCOMPARE(date->date(), QDate::currentDate());
  QVERIFY(!date->isEnabled());
  today->setChecked(false);
  QCOMPARE(date->date(), chosen);
  QVERIFY(date->isEnabled());
  date->setDate(chosen.addDays(1));
  today->setChecked(true);
  QCOMPARE(date->date(), QDate::currentDate());
  QCOMPARE(settings.value(QStringLiteral("date/day")).toString(), chosen.addDays(1).toString(Qt::ISODate));
  today->setChecked(false);
  QCOMPARE(date->date(), chosen.addDays(1));
}

// Long names are not cut; the longitude column sorts across the sky from
// west to east, the way back to which is a third click on a header.
void SkyTest::tableNamesWholeAndLongitudesAcrossTheSky() {
  std::vector<dishaim::Satellite> catalogue = CrowdedCatalogue();
  const QString longName = QStringLiteral("AzerSpace 2/Intelsat 38 and a much longer name besides");
  catalogue[catalogue.size() / 2].name = longName.toStdString();
  QSettings settings(dir_.filePath(QStringLiteral("columns.ini")), QSettings::IniFormat);
  settings.clear();
  SkyWindow window(&settings, dishaim::Catalogue{catalogue, {}, dishaim::CatalogueStatus::kRead});
  auto* table = window.findChild<QTableView*>(QStringLiteral("satellites"));
  QVERIFY(table->columnWidth(SkyWindow::kName) >= table->fontMetrics().horizontalAdvance(longName) + 8);
  const auto order = [table] {
    std::vector<int> satellites;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
      satellites.push_back(table->model()->index(row, 0).data(SkyWindow::kSatelliteRole).toInt());
    }
    return satellites;
  };
  const std::vector<int> sky = order();
  // Taipei sees 177W east of 72E.
  QVERIFY(window.chart().satellites.front().lon.count > 0 && window.chart().satellites.back().lon.count < 0);
  table->sortByColumn(SkyWindow::kLongitude, Qt::AscendingOrder);
  QCOMPARE(order(), sky);
  table->sortByColumn(SkyWindow::kLongitude, Qt::DescendingOrder);
  QCOMPARE(order(), std::vector<int>(sky.rbegin(), sky.rend()));
  // By name, then back by clicking the header on through.
  QHeaderView* header = table->horizontalHeader();
  table->sortByColumn(SkyWindow::kName, Qt::AscendingOrder);
  QVERIFY(order() != sky);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const QPoint onName(header->sectionViewportPosition(SkyWindow::kName) + 10, header->height() / 2);
  for (int click = 0; click < 2 && order() != sky; ++click) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onName);
  }
  QCOMPARE(order(), sky);
}

void SkyTest::circularPolarisationNeedsNoSkew_data() {
  QTest::addColumn<unsigned>("c");
  QTest::addColumn<unsigned>("ku");
  QTest::addColumn<QString>("panel");  // in the details after 極化角
  QTest::addColumn<bool>("drawn");     // the LNB drawn turned
  using dishaim::kHorizontal, dishaim::kVertical, dishaim::kLeftCircular, dishaim::kRightCircular;
  QTest::newRow("C(L,R), as NSS 9") << (kLeftCircular | kRightCircular) << 0u << QStringLiteral("不需要") << false;
  QTest::newRow("Ku(H,V)") << 0u << (kHorizontal | kVertical) << QStringLiteral("時針\n") << true;
  QTest::newRow("C(L,R) Ku(H,V)") << (kLeftCircular | kRightCircular) << (kHorizontal | kVertical)
                                  << QStringLiteral("H/V 線極化用") << true;
  QTest::newRow("C(R) Ku(V)") << unsigned(kRightCircular) << unsigned(kVertical)
                              << QStringLiteral("H/V 線極化用") << true;
}

// A circular feed needs no skew: the panel says so rather than a turn.
void SkyTest::circularPolarisationNeedsNoSkew() {
  QFETCH(unsigned, c);
  QFETCH(unsigned, ku);
  QFETCH(QString, panel);
  QFETCH(bool, drawn);
  dishaim::Satellite one;
  one.name = "NSS 9";
  one.lon = dishaim::Fixed4{1770000};
  if (c) one.bands.Add(dishaim::Band::kC, c);
  if (ku) one.bands.Add(dishaim::Band::kKu, ku);
  QSettings settings(dir_.filePath(QStringLiteral("circular.ini")), QSettings::IniFormat);
  settings.clear();
  SkyWindow window(&settings, dishaim::Catalogue{{one}, {}, dishaim::CatalogueStatus::kRead});
  QCOMPARE(window.chart().satellites.size(), std::size_t{1});
  QVERIFY(std::fabs(window.chart().satellites[0].skew) > 1);
  window.Select(0);
  const QString details = window.findChild<QLabel*>(QStringLiteral("details"))->text();
  const QString skewLine = details.mid(details.indexOf(QStringLiteral("極化角")));
  QVERIFY2(skewLine.startsWith(QStringLiteral("極化角 ")), qPrintable(details));
  QVERIFY2(skewLine.section(QLatin1Char('\n'), 0, 0).contains(panel.trimmed()) ||
               skewLine.contains(panel),
           qPrintable(details));
  auto* lnb = window.findChild<LnbView*>();
  QCOMPARE(!std::isnan(lnb->skew()), drawn);
  QCOMPARE(lnb->circular(), !drawn);
  auto* table = window.findChild<QTableView*>(QStringLiteral("satellites"));
  QCOMPARE(table->model()->index(0, SkyWindow::kSkew).data().toString() == QStringLiteral("圓極化"), !drawn);
  // The chart's tooltip over the dot says the same.
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* view = window.findChild<ChartView*>();
  const SkySatellite& s = window.chart().satellites[0];
  QTest::mouseMove(view, QPoint(1, 1));  // from elsewhere, as a pointer comes
  QTest::mouseMove(view, view->chartLayout().geometry.ToPixel(s.azimuth, s.elevation).toPoint());
  QTRY_VERIFY(QToolTip::isVisible());
  QVERIFY2(QToolTip::text().contains(panel.trimmed()), qPrintable(QToolTip::text()));
  QToolTip::hideText();
}

void SkyTest::messagesAboutWhatWasUsed_data() {
  QTest::addColumn<QString>("lon");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("said");  // empty: no message
  const int read = int(dishaim::CatalogueStatus::kRead);
  const int missing = int(dishaim::CatalogueStatus::kMissing);
  const int unusable = int(dishaim::CatalogueStatus::kNoUsableTable);
  QTest::newRow("Taipei") << "121.5" << read << "/home/u/tables" << QString();
  QTest::newRow("Taipei plus 360") << "481.5" << read << "/home/u/tables" << QString();
  QTest::newRow("a folder of one's own, missing")
      << "121.5" << missing << "/home/u/tables" << QStringLiteral("找不到衛星目錄 /home/u/tables。");
  QTest::newRow("Debian's, missing") << "121.5" << missing << "/usr/share/dvb/dvb-s"
                                     << QStringLiteral("/usr/share/dvb/dvb-s：請安裝 dtv-scan-tables");
  QTest::newRow("nothing usable") << "121.5" << unusable << "/home/u/tables"
                                  << QStringLiteral("衛星目錄 /home/u/tables 裡沒有");
}

// A site typed 360 degrees round is the same place; a catalogue problem is
// told about the folder that was read.
void SkyTest::messagesAboutWhatWasUsed() {
  QFETCH(QString, lon);
  QFETCH(int, status);
  QFETCH(QString, folder);
  QFETCH(QString, said);
  QSettings settings(dir_.filePath(QStringLiteral("said.ini")), QSettings::IniFormat);
  settings.clear();
  std::vector<dishaim::Satellite> satellites =
      status == int(dishaim::CatalogueStatus::kRead) ? CrowdedCatalogue() : std::vector<dishaim::Satellite>{};
  SkyWindow window(&settings, dishaim::Catalogue{satellites, {}, dishaim::CatalogueStatus(status)}, folder);
  window.findChild<QLineEdit*>(QStringLiteral("longitude"))->setText(lon);
  if (said.isEmpty()) {
    QVERIFY2(window.message().isEmpty(), qPrintable(window.message()));
    const SkyChart taipei = Chart(Site("121.5", false, "25.05", true), CrowdedCatalogue(), {});
    QCOMPARE(window.chart().arc, taipei.arc);
    QCOMPARE(window.chart().satellites.size(), taipei.satellites.size());
  } else {
    QVERIFY2(window.message().contains(said), qPrintable(window.message()));
    if (!folder.startsWith(QStringLiteral("/usr/"))) QVERIFY(!window.message().contains(QStringLiteral("/usr/")));
  }
}

void SkyTest::theDateBoxIsBounded_data() {
  QTest::addColumn<QDate>("typed");
  QTest::addColumn<QDate>("shown");
  QTest::addColumn<bool>("extrapolated");
  QTest::newRow("2027") << QDate(2027, 6, 1) << QDate(2027, 6, 1) << false;
  QTest::newRow("2035") << QDate(2035, 6, 1) << QDate(2035, 6, 1) << true;
  QTest::newRow("9999") << QDate(9999, 6, 1) << QDate(2100, 12, 31) << true;
  QTest::newRow("1500") << QDate(1500, 6, 1) << QDate(1900, 1, 1) << true;
}

// Years from 1900 to 2100, typed or remembered; outside WMM2025's years the
// warning stays in view.
void SkyTest::theDateBoxIsBounded() {
  QFETCH(QDate, typed);
  QFETCH(QDate, shown);
  QFETCH(bool, extrapolated);
  const QString path = dir_.filePath(QStringLiteral("years.ini"));
  QFile::remove(path);
  {
    QSettings settings(path, QSettings::IniFormat);
    SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
    window.findChild<QCheckBox*>(QStringLiteral("today"))->setChecked(false);
    auto* date = window.findChild<QDateEdit*>(QStringLiteral("date"));
    date->setDate(typed);
    QCOMPARE(date->date(), shown);
  }
  QSettings settings(path, QSettings::IniFormat);
  settings.setValue(QStringLiteral("date/day"), typed.toString(Qt::ISODate));
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  QCOMPARE(window.findChild<QDateEdit*>(QStringLiteral("date"))->date(), shown);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* message = window.findChild<QLabel*>(QStringLiteral("message"));
  QCOMPARE(window.message().contains(QStringLiteral("推算值")), extrapolated);
  QVERIFY(message->isVisible());
}

// At its smallest the window still shows the date whole and a handful of
// table rows, and still fits a small (1024×600) screen.
// A new user's first window: the chart opens at the size its names are
// checked at, and Taipei's places with the whole catalogue are all named.
void SkyTest::theFirstWindowNamesEveryPlace() {
  // Placed afresh, not read back from an earlier run.
  QDir(SkyWindow::PlacingFolder()).removeRecursively();
  QSettings settings(dir_.filePath(QStringLiteral("first.ini")), QSettings::IniFormat);
  settings.clear();
  SkyWindow window(&settings, dishaim::Catalogue{DebianFixture(), {}, dishaim::CatalogueStatus::kRead});
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* view = window.findChild<ChartView*>();
  QCOMPARE(view->size(), SkyWindow::kFirstChartSize);
  const ChartLayout& layout = view->chartLayout();
  QVERIFY(window.chart().places.size() > 40);
  QStringList left;
  for (std::size_t p = 0; p < window.chart().places.size(); ++p) {
    if (layout.label_of[p] < 0) left << PlaceName(window.chart(), window.chart().places[p]);
  }
  QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + left.join(QStringLiteral("; "))));
}

void SkyTest::theSmallestWindowStillServes() {
  QSettings settings(dir_.filePath(QStringLiteral("small.ini")), QSettings::IniFormat);
  settings.clear();
  SkyWindow window(&settings, dishaim::Catalogue{CrowdedCatalogue(), {}, dishaim::CatalogueStatus::kRead});
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.resize(1, 1);
  QApplication::processEvents();
  QVERIFY2(window.width() <= 1024 && window.height() <= 600,
           qPrintable(QStringLiteral("%1x%2").arg(window.width()).arg(window.height())));
  auto* date = window.findChild<QDateEdit*>(QStringLiteral("date"));
  QVERIFY2(date->width() >= date->sizeHint().width(),
           qPrintable(QStringLiteral("%1 < %2").arg(date->width()).arg(date->sizeHint().width())));
  QVERIFY(date->mapTo(&window, QPoint(date->width(), 0)).x() <= window.width());
  auto* table = window.findChild<QTableView*>(QStringLiteral("satellites"));
  const int rows = table->viewport()->height() / table->verticalHeader()->defaultSectionSize();
  QVERIFY2(rows >= 5, qPrintable(QString::number(rows)));
}

void SkyTest::figuresAreWorkedOutWithClearVectors_data() {
  QTest::addColumn<bool>("selection");
  QTest::newRow("a chart") << false;
  QTest::newRow("a satellite's sun outages") << true;
}

// The window works out a chart and a selection on its GUI thread, just after
// Qt has filled something: that leaves the AVX registers' upper halves in
// use, which made each many times slower until they were cleared.
void SkyTest::figuresAreWorkedOutWithClearVectors() {
  QFETCH(bool, selection);
  const std::vector<dishaim::Satellite> catalogue = DebianFixture();
  const dishaim::SiteReading tromso = ReadSiteInput(Site("18.9", false, "69.6", true));
  const SkyChart chart = Chart(Site("121.5", false, "25.05", true), catalogue, {});
  const HorizonMask open;
  QImage painted(64, 64, QImage::Format_ARGB32_Premultiplied);
  painted.fill(Qt::white);
  const std::optional<bool> before = WideVectorsInUse();
  if (!before) QSKIP("this processor cannot say which of its registers are in use");
  if (!*before) QSKIP("Qt's fill left the wide registers clear here");
  if (selection) {
    QVERIFY(!SunFor(chart, chart.satellites[0], 0.5).outages.empty());
  } else {
    QVERIFY(!BuildChart(tromso, DayOf(QDate(2026, 12, 13)), catalogue, open).satellites.empty());
  }
  QCOMPARE(WideVectorsInUse(), std::optional<bool>(false));
}

QTEST_MAIN(SkyTest)
#include "sky_test.moc"
