// dishaim-sky for a screen reader and for a horizon measured by hand: the
// chart's places and horizon as accessible children, the window's role,
// the splitter's and the message line's names, a new message read out; the
// horizon as runs of azimuth and height, read out and typed in.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "chartview.h"
#include "horizontable.h"
#include "skyaccessible.h"
#include "skywindow.h"

using namespace dishaim::sky;

Q_DECLARE_METATYPE(std::vector<dishaim::sky::HorizonRun>)

namespace {

using Runs = std::vector<HorizonRun>;

std::unique_ptr<SkyWindow> Window(QSettings& settings) {
  settings.setValue(QStringLiteral("site/longitude"), QStringLiteral("121.5"));
  settings.setValue(QStringLiteral("site/latitude"), QStringLiteral("25.05"));
  return std::make_unique<SkyWindow>(&settings, dishaim::LoadCatalogue(DISHAIM_TODAY_FIXTURE),
                                     QStringLiteral(DISHAIM_TODAY_FIXTURE));
}

}  // namespace

class SkyAccessTest : public QObject {
  Q_OBJECT

 private slots:
  void runsFromHeights_data();
  void runsFromHeights();
  void runsReplaceTheHorizonAsOneStep();
  void chartShowsItsPlacesAndHorizon();
  void windowRoleAndNames();
  void aNewMessageIsReadOut();
  void horizonTableReadsAndRefuses_data();
  void horizonTableReadsAndRefuses();
  void newControlsAreReachedByTab();
};

void SkyAccessTest::runsFromHeights_data() {
  QTest::addColumn<Runs>("drawn");  // set with SetRuns, then read back
  QTest::addColumn<Runs>("read");
  QTest::newRow("clear sky") << Runs{} << Runs{};
  QTest::newRow("one run") << Runs{{200, 220, 30}} << Runs{{200, 220, 30}};
  // Through north, read as one run, not cut at 0.
  QTest::newRow("through north") << Runs{{350, 10, 12.5}} << Runs{{350, 10, 12.5}};
  // Heights that round up to one whole degree are one run at the highest.
  QTest::newRow("near heights merge") << Runs{{100, 104, 20.2}, {105, 109, 20.9}} << Runs{{100, 109, 20.9}};
  QTest::newRow("a step splits") << Runs{{100, 104, 20}, {105, 109, 21.5}} << Runs{{100, 104, 20}, {105, 109, 21.5}};
  // A later run over an earlier one.
  // A later run over an earlier one; a sky with no clear degree is read
  // from where a run begins.
  QTest::newRow("later wins") << Runs{{0, 359, 5}, {90, 90, 40}} << Runs{{90, 90, 40}, {91, 89, 5}};
  // Never lower: to the tenth above.
  QTest::newRow("rounded up") << Runs{{10, 12, 7.01}} << Runs{{10, 12, 7.1}};
}

void SkyAccessTest::runsFromHeights() {
  QFETCH(Runs, drawn);
  QFETCH(Runs, read);
  HorizonMask mask;
  QVERIFY(mask.SetRuns(drawn));
  QCOMPARE(mask.Runs(), read);
  // Read back and set again, the horizon is nowhere lower.
  HorizonMask again;
  QVERIFY(again.SetRuns(mask.Runs()));
  for (int d = 0; d < HorizonMask::kDegrees; ++d) QVERIFY(again.HeightAtDegree(d) >= mask.HeightAtDegree(d));
}

void SkyAccessTest::runsReplaceTheHorizonAsOneStep() {
  HorizonMask mask;
  mask.BeginStroke();
  mask.DrawSegment(100, 10, 120, 30);
  const std::vector<double> drawn = mask.Heights();
  QVERIFY(mask.SetRuns({{200, 210, 15}}));
  QCOMPARE(mask.HeightAtDegree(110), 0.0);
  QCOMPARE(mask.HeightAtDegree(205), 15.0);
  QVERIFY(mask.Undo());
  QCOMPARE(mask.Heights(), drawn);
  // One bad run refuses them all and changes nothing.
  for (const HorizonRun& bad : {HorizonRun{360, 10, 5}, HorizonRun{-1, 10, 5}, HorizonRun{10, 20, 90.5},
                                HorizonRun{10, 20, std::nan("")}}) {
    QVERIFY(!mask.SetRuns({{0, 5, 10}, bad}));
    QCOMPARE(mask.Heights(), drawn);
  }
}

// Each place a child with its names and figures, selected with its
// satellite; the horizon a last child that reads out as numbers.
void SkyAccessTest::chartShowsItsPlacesAndHorizon() {
  QTemporaryDir dir;
  QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
  const auto window = Window(settings);
  auto* view = window->findChild<ChartView*>(QStringLiteral("chart"));
  QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(view);
  QCOMPARE(chart->role(), QAccessible::Chart);
  const int places = static_cast<int>(window->chart().places.size());
  QVERIFY(places > 5);
  QCOMPARE(chart->childCount(), places + 1);
  int asiasat = -1;
  for (int i = 0; i < places; ++i) {
    QCOMPARE(chart->child(i)->role(), QAccessible::ListItem);
    QCOMPARE(chart->indexOfChild(chart->child(i)), i);
    if (chart->child(i)->text(QAccessible::Name) == QStringLiteral("AsiaSat 5 100.5E")) asiasat = i;
  }
  QVERIFY(asiasat >= 0);
  const QString figures = chart->child(asiasat)->text(QAccessible::Description);
  QVERIFY2(figures.startsWith(QStringLiteral("AsiaSat 5 Ku(V)；方位角 222.1956，仰角 52.4772，極化角 +37.62；看得到")),
           qPrintable(figures));
  QVERIFY(!chart->child(asiasat)->state().selected);
  window->Select(window->chart().places[static_cast<std::size_t>(asiasat)].first);
  QVERIFY(chart->child(asiasat)->state().selected);

  QAccessibleInterface* horizon = chart->child(places);
  QCOMPARE(horizon->text(QAccessible::Name), QStringLiteral("遮蔽物"));
  QCOMPARE(horizon->text(QAccessible::Description), QStringLiteral("沒有畫遮蔽物"));
  const_cast<HorizonMask&>(window->mask()).SetRuns({{200, 230, 60}, {350, 5, 12.25}});
  QCOMPARE(horizon->text(QAccessible::Description), QStringLiteral("方位角 200°–230° 高 60.0°；方位角 350°–5° 高 12.3°"));

  // A site with no chart has no places.
  window->findChild<QLineEdit*>(QStringLiteral("latitude"))->setText(QStringLiteral("89"));
  QCOMPARE(chart->childCount(), 0);
  QVERIFY(!horizon->isValid());
}

void SkyAccessTest::windowRoleAndNames() {
  QTemporaryDir dir;
  QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
  const auto window = Window(settings);
  QCOMPARE(QAccessible::queryAccessibleInterface(window.get())->role(), QAccessible::Window);
  auto* split = window->findChild<QSplitter*>();
  QVERIFY(!QAccessible::queryAccessibleInterface(split->handle(1))->text(QAccessible::Name).isEmpty());
  QAccessibleInterface* message =
      QAccessible::queryAccessibleInterface(window->findChild<QLabel*>(QStringLiteral("message")));
  QCOMPARE(message->role(), QAccessible::Notification);
  QCOMPARE(message->text(QAccessible::Name), QStringLiteral("訊息"));
}

// A screen reader speaks a notification as it shows, by its name: the
// message line is named by what it says. (That a new message shows the line
// anew needs a platform with a screen reader's bridge; offscreen has none.)
void SkyAccessTest::aNewMessageIsReadOut() {
  QTemporaryDir dir;
  QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
  const auto window = Window(settings);
  QAccessibleInterface* line =
      QAccessible::queryAccessibleInterface(window->findChild<QLabel*>(QStringLiteral("message")));
  window->findChild<QCheckBox*>(QStringLiteral("today"))->setChecked(false);
  auto* date = window->findChild<QDateEdit*>(QStringLiteral("date"));
  date->setDate(QDate(2031, 6, 1));
  QCOMPARE(line->text(QAccessible::Name), window->message());
  QVERIFY2(window->message().contains(QStringLiteral("磁偏角為推算值")), qPrintable(window->message()));
  date->setDate(QDate(2026, 6, 1));
  QCOMPARE(window->message(), QString());
  QCOMPARE(line->text(QAccessible::Name), QStringLiteral("訊息"));
}

void SkyAccessTest::horizonTableReadsAndRefuses_data() {
  QTest::addColumn<QStringList>("cells");  // from, to, height per row
  QTest::addColumn<Runs>("runs");          // empty with a problem: refused
  QTest::addColumn<QString>("problem");
  QTest::newRow("two rows") << QStringList{"200", "230", "60", "350", "5", "12.5"}
                            << Runs{{200, 230, 60}, {350, 5, 12.5}} << "";
  QTest::newRow("full width") << QStringList{"２００", "２３０", "６０．５"} << Runs{{200, 230, 60.5}} << "";
  QTest::newRow("empty row passed over") << QStringList{"", "", "", "1", "2", "3"} << Runs{{1, 2, 3}} << "";
  QTest::newRow("azimuth 360") << QStringList{"10", "360", "5"} << Runs{} << "第 1 列：方位角要是 0 至 359 的整數。";
  QTest::newRow("half degree") << QStringList{"10", "20.5", "5"} << Runs{} << "第 1 列：方位角要是 0 至 359 的整數。";
  QTest::newRow("height too high") << QStringList{"1", "2", "3", "10", "20", "95"} << Runs{}
                                   << "第 2 列：高度要是 0 至 90 的數。";
  QTest::newRow("height missing") << QStringList{"10", "20", ""} << Runs{} << "第 1 列：高度要是 0 至 90 的數。";
}

void SkyAccessTest::horizonTableReadsAndRefuses() {
  QFETCH(QStringList, cells);
  QFETCH(Runs, runs);
  QFETCH(QString, problem);
  HorizonTable table({});
  QVERIFY(!table.edited());
  auto* rows = table.findChild<QTableWidget*>(QStringLiteral("horizonRows"));
  rows->setRowCount(static_cast<int>(cells.size() / 3));
  for (int i = 0; i < cells.size(); ++i) rows->setItem(i / 3, i % 3, new QTableWidgetItem(cells[i]));
  QVERIFY(table.edited());
  table.accept();
  QCOMPARE(table.findChild<QLabel*>(QStringLiteral("horizonProblem"))->text(), problem);
  QCOMPARE(table.result(), problem.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
  if (problem.isEmpty()) QCOMPARE(table.runs(), runs);
}

// The satellite search, the list menu and the horizon's numbers each
// take their turn as Tab goes round the window, in reading order.
void SkyAccessTest::newControlsAreReachedByTab() {
  QTemporaryDir dir;
  QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
  const auto window = Window(settings);
  window->show();
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  window->findChild<QLineEdit*>(QStringLiteral("longitude"))->setFocus(Qt::TabFocusReason);
  QWidget* first = QApplication::focusWidget();
  QStringList reached;
  for (int presses = 0; presses < 60; ++presses) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget() == first) break;
    reached << QApplication::focusWidget()->objectName();
  }
  const QStringList inOrder{"chart", "horizonNumbers", "satelliteSearch", "satelliteList", "satellites", "details"};
  QStringList seen;
  for (const QString& name : reached) {
    if (inOrder.contains(name)) seen << name;
  }
  QCOMPARE(seen, inOrder);
}

QTEST_MAIN(SkyAccessTest)
#include "skyaccess_test.moc"
