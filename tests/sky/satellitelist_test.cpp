// dishaim-sky's satellites by name and the user's own list: the search box
// finds what dishaim-cli --sat finds, a list chosen from the menu wins for
// the slots it names and is remembered, and a list that cannot be read is
// said and changes nothing.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "skywindow.h"

using namespace dishaim::sky;

namespace {

// A few of Debian's tables, as they name the satellites near Taiwan.
dishaim::Catalogue Tables() { return dishaim::LoadCatalogue(DISHAIM_TODAY_FIXTURE); }

// A window on Taipei with its settings in `dir`.
std::unique_ptr<SkyWindow> Window(QSettings& settings) {
  settings.setValue(QStringLiteral("site/longitude"), QStringLiteral("121.5"));
  settings.setValue(QStringLiteral("site/latitude"), QStringLiteral("25.05"));
  return std::make_unique<SkyWindow>(&settings, Tables(), QStringLiteral(DISHAIM_TODAY_FIXTURE));
}

// The satellites in the window's table, "NAME LONGITUDE".
QStringList TableRows(const SkyWindow& window) {
  const auto* table = window.findChild<QTableView*>(QStringLiteral("satellites"));
  QStringList rows;
  for (int row = 0; row < table->model()->rowCount(); ++row) {
    rows << table->model()->index(row, SkyWindow::kName).data().toString() + u' ' +
                table->model()->index(row, SkyWindow::kLongitude).data().toString();
  }
  return rows;
}

QString NameTip(const SkyWindow& window, const QString& name) {
  const auto* table = window.findChild<QTableView*>(QStringLiteral("satellites"));
  for (int row = 0; row < table->model()->rowCount(); ++row) {
    const QModelIndex index = table->model()->index(row, SkyWindow::kName);
    if (index.data().toString() == name) return index.data(Qt::ToolTipRole).toString();
  }
  return QStringLiteral("(no row)");
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& contents) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(contents);
  return path;
}

}  // namespace

class SatelliteListTest : public QObject {
  Q_OBJECT

 private slots:
  void searchFindsAsTheCommandLineDoes_data();
  void searchFindsAsTheCommandLineDoes();
  void aFormerNameIsInTheTooltip();
  void theUsersListWinsAndIsRemembered();
  void aListThatCannotBeReadIsSaid_data();
  void aListThatCannotBeReadIsSaid();
};

void SatelliteListTest::searchFindsAsTheCommandLineDoes_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("selected");  // "" for none
  QTest::addColumn<QString>("said");
  QTest::newRow("name") << "AsiaSat 5" << "AsiaSat 5" << "AsiaSat 5 100.5E";
  QTest::newRow("folded") << "asiasat-5" << "AsiaSat 5" << "AsiaSat 5 100.5E";
  QTest::newRow("chinese") << "中新二號" << "ST 2" << "ST 2 88E";
  QTest::newRow("chinese, arabic numeral") << "亞洲5號" << "AsiaSat 5" << "AsiaSat 5 100.5E";
  QTest::newRow("former name") << "AsiaSat 2" << "AsiaSat 5" << "AsiaSat 5 100.5E（原 AsiaSat2）";
  QTest::newRow("second name") << "Thaicom 7" << "AsiaSat 6/Thaicom 7" << "AsiaSat 6/Thaicom 7 120E";
  QTest::newRow("accents") << "Turksat 3A" << "Türksat 3A" << "Türksat 3A 42E";
  // A prefix is never an answer.
  QTest::newRow("no such name") << "AsiaSat" << "" << "找不到「AsiaSat」";
}

// A name finds what dishaim-cli --sat finds, and selects it on the chart
// and in the table.
void SatelliteListTest::searchFindsAsTheCommandLineDoes() {
  QFETCH(QString, typed);
  QFETCH(QString, selected);
  QFETCH(QString, said);
  QTemporaryDir dir;
  QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
  const auto window = Window(settings);
  auto* box = window->findChild<QLineEdit*>(QStringLiteral("satelliteSearch"));
  QVERIFY(box);
  box->setText(typed);
  QTest::keyClick(box, Qt::Key_Return);
  QCOMPARE(window->findChild<QLabel*>(QStringLiteral("satelliteFound"))->text(), said);
  QCOMPARE(window->selected() >= 0 ? window->chart().satellites[window->selected()].name : QString(), selected);
}

void SatelliteListTest::aFormerNameIsInTheTooltip() {
  QTemporaryDir dir;
  QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
  const auto window = Window(settings);
  QCOMPARE(NameTip(*window, QStringLiteral("AsiaSat 5")), QStringLiteral("舊名：AsiaSat2"));
  QCOMPARE(NameTip(*window, QStringLiteral("ST 2")), QString());
}

// A list over the tables: its name for a slot the tables hold (the tables'
// name becoming a former one), its own satellites added; remembered by the
// next window; dropped from the menu.
void SatelliteListTest::theUsersListWinsAndIsRemembered() {
  QTemporaryDir dir;
  const QString list = WriteFile(dir, QStringLiteral("mine.csv"),
                                 "Apstar 6D,134E\nMy Dish Sat,121.5E,我的衛星\n"
                                 "A Satellite With A Name Longer Than Any Table's,118E\n");
  const QString ini = dir.filePath(QStringLiteral("s.ini"));
  {
    QSettings settings(ini, QSettings::IniFormat);
    const auto window = Window(settings);
    QVERIFY(TableRows(*window).contains(QStringLiteral("Apstar 6C 134E")));
    window->UseList(list);
    QVERIFY(window->message().isEmpty());
    const QStringList rows = TableRows(*window);
    QVERIFY2(rows.contains(QStringLiteral("Apstar 6D 134E")) && !rows.contains(QStringLiteral("Apstar 6C 134E")),
             qPrintable(rows.join(u',')));
    QVERIFY(rows.contains(QStringLiteral("My Dish Sat 121.5E")));
    QCOMPARE(NameTip(*window, QStringLiteral("Apstar 6D")), QStringLiteral("舊名：Apstar 6C"));
  }
  QSettings settings(ini, QSettings::IniFormat);
  const auto window = Window(settings);
  QCOMPARE(window->listFile(), list);
  // The list read at start widens the names' column as much as one chosen.
  const auto* table = window->findChild<QTableView*>(QStringLiteral("satellites"));
  QVERIFY(table->columnWidth(SkyWindow::kName) >
          table->fontMetrics().horizontalAdvance(QStringLiteral("A Satellite With A Name Longer Than Any Table's")));
  QVERIFY(TableRows(*window).contains(QStringLiteral("My Dish Sat 121.5E")));
  // Found by its other name, as the list gives it.
  auto* box = window->findChild<QLineEdit*>(QStringLiteral("satelliteSearch"));
  box->setText(QStringLiteral("我的衛星"));
  QTest::keyClick(box, Qt::Key_Return);
  QCOMPARE(window->chart().satellites[window->selected()].name, QStringLiteral("My Dish Sat"));
  auto* drop = window->findChild<QAction*>(QStringLiteral("dropList"));
  QVERIFY(drop && drop->isEnabled());
  drop->trigger();
  QVERIFY(!TableRows(*window).contains(QStringLiteral("My Dish Sat 121.5E")));
  QVERIFY(!drop->isEnabled());
  QVERIFY(!settings.contains(QStringLiteral("catalogue/list")));
}

void SatelliteListTest::aListThatCannotBeReadIsSaid_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QByteArray>("contents");  // none: the file is not there
  QTest::addColumn<QString>("said");
  QTest::newRow("missing") << "gone.csv" << QByteArray() << "找不到衛星清單";
  QTest::newRow("nothing readable") << "bad.csv" << QByteArray("no longitude here\n,10E\n") << "裡沒有一顆讀得懂的衛星";
  QTest::newRow("not XML") << "bad.xml" << QByteArray("\x00\x01<sat", 5) << "裡沒有一顆讀得懂的衛星";
  QTest::newRow("a line skipped") << "part.csv" << QByteArray("Ok Sat,121E\nBad,east\n") << "有 1 處讀不懂，已略過";
}

// Said on the message line, naming the file; the tables' satellites stay.
void SatelliteListTest::aListThatCannotBeReadIsSaid() {
  QFETCH(QString, file);
  QFETCH(QByteArray, contents);
  QFETCH(QString, said);
  QTemporaryDir dir;
  const QString path = contents.isNull() ? dir.filePath(file) : WriteFile(dir, file, contents);
  QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
  const auto window = Window(settings);
  const QStringList before = TableRows(*window);
  window->UseList(path);
  QVERIFY2(window->message().contains(path) && window->message().contains(said),
           qPrintable(window->message()));
  for (const QString& row : before) QVERIFY2(TableRows(*window).contains(row), qPrintable(row));
}

QTEST_MAIN(SatelliteListTest)
#include "satellitelist_test.moc"
