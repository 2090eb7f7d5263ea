// dishaim-sky's search for the site by name, on Qt's offscreen platform,
// with the world's cities from a small list in libgweather's formats.
#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "skywindow.h"

using namespace dishaim::sky;

namespace {

dishaim::Catalogue NoSatellites() { return dishaim::Catalogue{{}, {}, dishaim::CatalogueStatus::kRead}; }

QString Checked(const SkyWindow& window, const QString& a, const QString& b) {
  for (QRadioButton* r : window.findChildren<QRadioButton*>()) {
    if ((r->text() == a || r->text() == b) && r->isChecked()) return r->text();
  }
  return {};
}

// Types into a box as a person would, a character at a time: Latin-1 by
// key, the rest as a Chinese input method commits it.
void TypeInto(QWidget* box, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(box, c.toLatin1());
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(box, &commit);
    }
  }
}

QCompleter* Type(SkyWindow& window, const QString& text) {
  auto* box = window.findChild<QLineEdit*>(QStringLiteral("placeSearch"));
  box->clear();
  box->setFocus();
  TypeInto(box, text);
  return window.findChild<QCompleter*>();
}

QStringList Offered(QCompleter* completer) {
  QStringList offered;
  QAbstractItemModel* model = completer->completionModel();
  for (int row = 0; row < model->rowCount(); ++row) offered << model->index(row, 0).data().toString();
  return offered;
}

// Picks an offer from the completion list by keyboard.
void Pick(QCompleter* completer, int row) {
  QAbstractItemView* popup = completer->popup();
  QVERIFY(popup->isVisible());
  popup->setCurrentIndex(completer->completionModel()->index(row, 0));
  QTest::keyClick(popup, Qt::Key_Return);
}

}  // namespace

class PlaceSearchTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void typingOffersPlaces_data();
  void typingOffersPlaces();
  void choosingFillsTheFields_data();
  void choosingFillsTheFields();
  void typedFieldsForgetThePlace();
  void returnTakesOnePlaceAndRefusesSeveral();
  void theChosenPlaceIsRemembered();
  void withoutTheWorldListSaysSo();

 private:
  QTemporaryDir dir_;
  QString settingsPath(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
};

void PlaceSearchTest::initTestCase() {
  qputenv("DISHAIM_LOCATIONS", DISHAIM_PLACES_FIXTURE "/Locations.xml");
  qputenv("DISHAIM_LOCATIONS_MO", DISHAIM_PLACES_FIXTURE "/libgweather-4.0-locations.mo");
}

void PlaceSearchTest::typingOffersPlaces_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("offered");
  QTest::newRow("district without suffixes") << QStringLiteral("新竹東") << QStringList{QStringLiteral("新竹市東區")};
  QTest::newRow("shared postal code") << QStringLiteral("300")
      << QStringList{QStringLiteral("新竹市北區"), QStringLiteral("新竹市東區"), QStringLiteral("新竹市香山區")};
  QTest::newRow("full-width English")
      << QStringLiteral("ｓｙｄ") << QStringList{QStringLiteral("雪梨 (加拿大 新斯科細亞)"), QStringLiteral("雪梨 (澳大利亞 新南威爾士)")};
  QTest::newRow("台 for 臺") << QStringLiteral("台東市") << QStringList{QStringLiteral("臺東縣臺東市")};
}

void PlaceSearchTest::typingOffersPlaces() {
  QFETCH(QString, typed);
  QFETCH(QStringList, offered);
  QSettings settings(settingsPath("offers.ini"), QSettings::IniFormat);
  SkyWindow window(&settings, NoSatellites());
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QCompleter* completer = Type(window, typed);
  QCOMPARE(Offered(completer), offered);
  QVERIFY(completer->popup()->isVisible());
}

void PlaceSearchTest::choosingFillsTheFields_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("lon");
  QTest::addColumn<QString>("eastWest");
  QTest::addColumn<QString>("lat");
  QTest::addColumn<QString>("northSouth");
  QTest::addColumn<QString>("name");
  QTest::newRow("district") << QStringLiteral("竹北") << 0 << QStringLiteral("120.9948704") << QStringLiteral("東經")
                            << QStringLiteral("24.83816209") << QStringLiteral("北緯") << QStringLiteral("新竹縣竹北市");
  QTest::newRow("west and north") << QStringLiteral("Sydney") << 0 << QStringLiteral("60.166667")
                                  << QStringLiteral("西經") << QStringLiteral("46.150000") << QStringLiteral("北緯")
                                  << QStringLiteral("雪梨 (加拿大 新斯科細亞)");
  QTest::newRow("east and south") << QStringLiteral("Sydney") << 1 << QStringLiteral("151.216667")
                                  << QStringLiteral("東經") << QStringLiteral("33.883333") << QStringLiteral("南緯")
                                  << QStringLiteral("雪梨 (澳大利亞 新南威爾士)");
}

void PlaceSearchTest::choosingFillsTheFields() {
  QFETCH(QString, typed);
  QFETCH(int, row);
  QFETCH(QString, lon);
  QFETCH(QString, eastWest);
  QFETCH(QString, lat);
  QFETCH(QString, northSouth);
  QFETCH(QString, name);
  QSettings settings(settingsPath("choose.ini"), QSettings::IniFormat);
  SkyWindow window(&settings, NoSatellites());
  // Start from the other sides, so that every choice must be made.
  for (QRadioButton* r : window.findChildren<QRadioButton*>()) {
    if (r->text() == (eastWest == QStringLiteral("東經") ? QStringLiteral("西經") : QStringLiteral("東經")) ||
        r->text() == (northSouth == QStringLiteral("北緯") ? QStringLiteral("南緯") : QStringLiteral("北緯"))) {
      r->setChecked(true);
    }
  }
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  Pick(Type(window, typed), row);
  auto* lonBox = window.findChild<QLineEdit*>(QStringLiteral("longitude"));
  auto* latBox = window.findChild<QLineEdit*>(QStringLiteral("latitude"));
  QCOMPARE(lonBox->text(), lon);
  QCOMPARE(latBox->text(), lat);
  QCOMPARE(Checked(window, QStringLiteral("東經"), QStringLiteral("西經")), eastWest);
  QCOMPARE(Checked(window, QStringLiteral("北緯"), QStringLiteral("南緯")), northSouth);
  QCOMPARE(window.findChild<QLabel*>(QStringLiteral("placeName"))->text(), name);
  QVERIFY(!window.findChild<QLabel*>(QStringLiteral("placeName"))->toolTip().isEmpty());
  // The chart is for the place, as for the numbers typed.
  const double sign = eastWest == QStringLiteral("西經") ? -1 : 1;
  QCOMPARE(window.chart().site_lon_east, sign * lon.toDouble());
  QVERIFY(!lonBox->isReadOnly() && lonBox->isEnabled() && !latBox->isReadOnly());
}

void PlaceSearchTest::typedFieldsForgetThePlace() {
  QSettings settings(settingsPath("forget.ini"), QSettings::IniFormat);
  SkyWindow window(&settings, NoSatellites());
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  Pick(Type(window, QStringLiteral("竹北")), 0);
  auto* name = window.findChild<QLabel*>(QStringLiteral("placeName"));
  QCOMPARE(name->text(), QStringLiteral("新竹縣竹北市"));
  auto* lonBox = window.findChild<QLineEdit*>(QStringLiteral("longitude"));
  lonBox->setFocus();
  QTest::keyClick(lonBox, Qt::Key_End);
  TypeInto(lonBox, QStringLiteral("1"));
  QCOMPARE(lonBox->text(), QStringLiteral("120.99487041"));
  QVERIFY(name->text().isEmpty());
  QVERIFY(!settings.contains(QStringLiteral("site/place")));
}

void PlaceSearchTest::returnTakesOnePlaceAndRefusesSeveral() {
  QSettings settings(settingsPath("return.ini"), QSettings::IniFormat);
  SkyWindow window(&settings, NoSatellites());
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* lonBox = window.findChild<QLineEdit*>(QStringLiteral("longitude"));
  const QString before = lonBox->text();
  auto* box = window.findChild<QLineEdit*>(QStringLiteral("placeSearch"));
  auto* name = window.findChild<QLabel*>(QStringLiteral("placeName"));
  // Several: said, never guessed; the site stays as it was.
  Type(window, QStringLiteral("中正區"))->popup()->hide();
  QTest::keyClick(box, Qt::Key_Return);
  QCOMPARE(lonBox->text(), before);
  QVERIFY(name->text().startsWith(QStringLiteral("有 2 個地方")));
  QCOMPARE(name->toolTip(), QStringLiteral("臺北市中正區、基隆市中正區"));
  // One: taken at once.
  Type(window, QStringLiteral("基隆中正"))->popup()->hide();
  QTest::keyClick(box, Qt::Key_Return);
  QCOMPARE(lonBox->text(), QStringLiteral("121.7783549"));
  QCOMPARE(name->text(), QStringLiteral("基隆市中正區"));
}

void PlaceSearchTest::theChosenPlaceIsRemembered() {
  const QString path = settingsPath("remember.ini");
  {
    QSettings settings(path, QSettings::IniFormat);
    SkyWindow window(&settings, NoSatellites());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Pick(Type(window, QStringLiteral("新竹東區")), 0);
  }
  QSettings settings(path, QSettings::IniFormat);
  SkyWindow window(&settings, NoSatellites());
  QCOMPARE(window.findChild<QLabel*>(QStringLiteral("placeName"))->text(), QStringLiteral("新竹市東區"));
  QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("longitude"))->text(), QStringLiteral("120.9927505"));
}

void PlaceSearchTest::withoutTheWorldListSaysSo() {
  qputenv("DISHAIM_LOCATIONS", "/nonexistent/Locations.xml");
  QSettings settings(settingsPath("missing.ini"), QSettings::IniFormat);
  SkyWindow window(&settings, NoSatellites());
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QCOMPARE(Offered(Type(window, QStringLiteral("Sydney"))), QStringList{});
  auto* name = window.findChild<QLabel*>(QStringLiteral("placeName"));
  QCOMPARE(name->text(), QStringLiteral("找不到這個地名"));
  QVERIFY(name->toolTip().contains(QStringLiteral("libgweather-4-common")));
  // The districts are still there.
  QCOMPARE(Offered(Type(window, QStringLiteral("竹北"))), QStringList{QStringLiteral("新竹縣竹北市")});
  initTestCase();
}

QTEST_MAIN(PlaceSearchTest)
#include "placesearch_test.moc"
