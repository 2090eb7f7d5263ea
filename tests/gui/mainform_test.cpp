// The main window as a person uses it, on Qt's offscreen platform.
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLocale>
#include <QSignalSpy>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <memory>

#include "framebox.h"
#include "layout.h"
#include "mainform_controls.h"
#include "mainform.h"
#include "picturebutton.h"
#include "window_watch.h"

using dishaim::ui::MainForm;

namespace {

const QString kLoaded = QStringLiteral("請輸入衛星&天線位置");
const QString kCleared = QStringLiteral("請輸入衛星位置！");
const QString kRefused = QStringLiteral("資料不完整或錯誤!");
const QString kBeyond = QStringLiteral("超出衛星含蓋範圍!");
const QString kComputed = QStringLiteral("計算完成！！");
const QString kNoAzimuth = QStringLiteral("超出範圍");
const QString kNoElevation = QStringLiteral("────");

// The window's focus stops in Tab order; a group is entered at its selected
// option.
const QList<QStringList> kStops = {
    {"Skysat_lon"}, {"Cacul"}, {"Exit"}, {"Command1"}, {"Text2"}, {"Text1"},
    {"Command2"}, {"Command3"}, {"Option1", "Option2"}, {"N_Long(1)", "S_Long(2)"},
    {"Latitude_Val"}, {"Longitude_Val"}, {"Option3", "Option4"}, {"Text5"}, {"Text6"}};

}  // namespace

class MainFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup() { form_.reset(); }

  void startState();
  void startOptions();
  void resultBoxes();
  void calculate_data();
  void calculate();
  void refusedLeavesResultsAlone();
  void typingClearsResultsButOptionsDoNot_data();
  void typingClearsResultsButOptionsDoNot();
  void optionGroupsAreIndependent();
  void clear();
  void geometryFollowsTheTable();
  void fontsFollowTheTable();
  void versionFitsItsBox();
  void drawingOrder();
  void everyKeyMovesOneStop_data();
  void everyKeyMovesOneStop();
  void enteringAGroupIsOneFocusChange_data();
  void enteringAGroupIsOneFocusChange();
  void bannerFaceIsOneColour();
  void clockPanelsInEachLocale_data();
  void clockPanelsInEachLocale();
  void ampersandShowsPlainly();
  void exitRunsNoCloseHandler();
  void clockPanelsShowDateAndTime();
  void picturesHaveTheirSizesAndHighDpiVariants_data();
  void picturesHaveTheirSizesAndHighDpiVariants();
  void iconIsSixteenColours();
  void enterPressesTheFocusedButton_data();
  void enterPressesTheFocusedButton();
  void enterElsewherePressesNothing_data();
  void enterElsewherePressesNothing();

 private:
  template <typename T>
  T* control(const char* name) const {
    T* w = form_->findChild<T*>(QLatin1String(name));
    if (!w) qFatal("no control %s", name);
    return w;
  }
  QRadioButton* element(const char* name, int index) const;
  // The focused control as "name" or "name(index)".
  static QString focusName();
  void type(const char* box, const QString& text);
  void press(const char* button) {
    QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
  }

  std::unique_ptr<MainForm> form_;
};

void MainFormTest::init() {
  form_ = std::make_unique<MainForm>();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

QRadioButton* MainFormTest::element(const char* name, int index) const {
  for (QRadioButton* b : form_->findChildren<QRadioButton*>(QLatin1String(name))) {
    if (b->property("index").toInt() == index) return b;
  }
  qFatal("no element %s(%d)", name, index);
}

void MainFormTest::type(const char* box, const QString& text) {
  QLineEdit* edit = control<QLineEdit>(box);
  edit->selectAll();
  if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
  // Key events carrying the text, as an input method sends them: QTest's
  // own key clicks know ASCII only.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
  }
}

void MainFormTest::startState() {
  QCOMPARE(form_->windowTitle(), QStringLiteral("同步衛星接收方位&仰角計算。"));
  QCOMPARE(control<QLineEdit>("Skysat_lon")->text(), QStringLiteral("180"));
  QCOMPARE(control<QLineEdit>("Longitude_Val")->text(), QString());
  QCOMPARE(control<QLineEdit>("Latitude_Val")->text(), QString());
  QCOMPARE(control<QLineEdit>("Text2")->text(), QString());
  QCOMPARE(control<QLineEdit>("Text1")->text(), QString());
  QCOMPARE(form_->StatusText(), kLoaded);
  QCOMPARE(QApplication::focusWidget(), control<QLineEdit>("Skysat_lon"));
  QVERIFY(control<QLineEdit>("Text5")->text().size() > 0);
  QVERIFY(control<QLineEdit>("Text6")->text().startsWith(QStringLiteral("E_Mail:")));
  QVERIFY(control<QLineEdit>("Text6")->text().endsWith(QStringLiteral("@example.org")));
  QVERIFY(!control<QLineEdit>("Text5")->isReadOnly());
  QVERIFY(!control<QLineEdit>("Text6")->isReadOnly());
  // Fixed size: no maximize box, and the client area the control places assume.
  QCOMPARE(form_->size(), QSize(271, 295));
  QCOMPARE(form_->minimumSize(), form_->maximumSize());
  QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(form_->windowFlags() & Qt::WindowMinimizeButtonHint);
  const QPoint centre = form_->screen()->availableGeometry().center();
  QVERIFY((form_->geometry().center() - centre).manhattanLength() <= 2);
}

void MainFormTest::startOptions() {
  // Every option of the control table is built, and exactly these three
  // are selected at start.
  const QList<QRadioButton*> all = form_->findChildren<QRadioButton*>();
  const auto options = std::count_if(
      std::begin(dishaim::ui::kMainFormControls), std::end(dishaim::ui::kMainFormControls),
      [](const dishaim::ui::ControlRow& row) { return row.kind == dishaim::ui::ControlKind::kOption; });
  QCOMPARE(all.size(), options);
  QSet<QRadioButton*> checked;
  for (QRadioButton* b : all) {
    if (b->isChecked()) checked.insert(b);
  }
  QCOMPARE(checked, (QSet<QRadioButton*>{control<QRadioButton>("Option3"),
                                         control<QRadioButton>("Option1"), element("S_Long", 2)}));
  QCOMPARE(element("N_Long", 1)->text(), QStringLiteral("南緯"));
  QCOMPARE(element("S_Long", 2)->text(), QStringLiteral("北緯"));
}

void MainFormTest::resultBoxes() {
  for (const char* name : {"Text2", "Text1"}) {
    QLineEdit* box = control<QLineEdit>(name);
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->palette().color(QPalette::Base), QColor(255, 255, 192));
    QCOMPARE(box->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(box->cursor().hotSpot(), QPoint(7, 20));
  }
  QCOMPARE(control<QLineEdit>("Text2")->toolTip(), QStringLiteral("天線方位角"));
  QCOMPARE(control<QLineEdit>("Text1")->toolTip(), QStringLiteral("天線仰角"));
  QCOMPARE(control<QLineEdit>("Skysat_lon")->toolTip(), QStringLiteral("請輸入衛星位置(東經)。"));
  QCOMPARE(control<QLineEdit>("Longitude_Val")->toolTip(), QStringLiteral("輸入天線位置經度(東經)。"));
  QCOMPARE(control<QLineEdit>("Latitude_Val")->toolTip(),
           QStringLiteral("輸入天線位置緯度並選擇南緯或北緯。"));
  QCOMPARE(control<QPushButton>("Cacul")->toolTip(), QStringLiteral("計算天線方位&仰角"));
  QCOMPARE(control<QPushButton>("Exit")->toolTip(), QStringLiteral("離開本程式"));
  QCOMPARE(control<QPushButton>("Command2")->toolTip(), QStringLiteral("重新選擇位置參數"));
  QCOMPARE(control<QPushButton>("Command1")->toolTip(), QStringLiteral("關於本程式資訊"));
}

void MainFormTest::calculate_data() {
  QTest::addColumn<QString>("sat");
  QTest::addColumn<bool>("satWest");
  QTest::addColumn<QString>("lon");
  QTest::addColumn<bool>("siteWest");
  QTest::addColumn<QString>("lat");
  QTest::addColumn<bool>("south");
  QTest::addColumn<QString>("azimuth");
  QTest::addColumn<QString>("elevation");
  QTest::addColumn<QString>("status");

  QTest::newRow("Taipei, AsiaSat") << "100.5" << false << "121.5" << false << "25" << false
                             << "222.2489" << "52.5193" << kComputed;
  QTest::newRow("south") << "100.5" << false << "121.5" << false << "25" << true
                         << "317.7511" << "52.5193" << kComputed;
  QTest::newRow("satellite west, site south") << "30" << true << "0" << false << "33.9" << true
                                              << "314.0105" << "39.2405" << kComputed;
  QTest::newRow("site west") << "10" << false << "10" << true << "40" << false
                             << "150.4798" << "39.3349" << kComputed;
  QTest::newRow("beyond coverage") << "100.5" << false << "121.5" << false << "85" << false
                                   << kNoAzimuth << kNoElevation << kBeyond;
  QTest::newRow("letters compute as 0") << "abc" << false << "abc" << false << "abc" << false
                                        << "180" << "90" << kComputed;
  QTest::newRow("full-width digits") << "１００．５" << false << "１２１．５" << false << "２５"
                                     << false << "222.2489" << "52.5193" << kComputed;
  QTest::newRow("overflowing number refused") << "1e999" << false << "121.5" << false << "25"
                                              << false << "" << "" << kRefused;
  QTest::newRow("empty latitude refused") << "100.5" << false << "121.5" << false << "" << false
                                          << "" << "" << kRefused;
}

void MainFormTest::calculate() {
  QFETCH(QString, sat);
  QFETCH(bool, satWest);
  QFETCH(QString, lon);
  QFETCH(bool, siteWest);
  QFETCH(QString, lat);
  QFETCH(bool, south);
  QFETCH(QString, azimuth);
  QFETCH(QString, elevation);
  QFETCH(QString, status);

  type("Skysat_lon", sat);
  type("Longitude_Val", lon);
  type("Latitude_Val", lat);
  QTest::mouseClick(control<QRadioButton>(satWest ? "Option4" : "Option3"), Qt::LeftButton);
  QTest::mouseClick(control<QRadioButton>(siteWest ? "Option2" : "Option1"), Qt::LeftButton);
  QTest::mouseClick(south ? element("N_Long", 1) : element("S_Long", 2), Qt::LeftButton);
  press("Cacul");

  QCOMPARE(control<QLineEdit>("Text2")->text(), azimuth);
  QCOMPARE(control<QLineEdit>("Text1")->text(), elevation);
  QCOMPARE(form_->StatusText(), status);
}

void MainFormTest::refusedLeavesResultsAlone() {
  type("Skysat_lon", QStringLiteral("100.5"));
  type("Longitude_Val", QStringLiteral("121.5"));
  type("Latitude_Val", QStringLiteral("25"));
  press("Cacul");
  QCOMPARE(control<QLineEdit>("Text2")->text(), QStringLiteral("222.2489"));
  // Empty a box without its change handler, so the results stay up: the
  // refusal must not touch them either.
  QLineEdit* sat = control<QLineEdit>("Skysat_lon");
  sat->blockSignals(true);
  sat->clear();
  sat->blockSignals(false);
  form_->caculator();
  QCOMPARE(form_->StatusText(), kRefused);
  QCOMPARE(control<QLineEdit>("Text2")->text(), QStringLiteral("222.2489"));
  QCOMPARE(control<QLineEdit>("Text1")->text(), QStringLiteral("52.5193"));
}

void MainFormTest::typingClearsResultsButOptionsDoNot_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<bool>("clears");
  QTest::newRow("type in Skysat_lon") << "Skysat_lon" << true;
  QTest::newRow("type in Longitude_Val") << "Longitude_Val" << true;
  QTest::newRow("type in Latitude_Val") << "Latitude_Val" << true;
  QTest::newRow("type in Text5") << "Text5" << false;
  QTest::newRow("type in Text6") << "Text6" << false;
  QTest::newRow("click Option4") << "Option4" << false;
  QTest::newRow("click Option2") << "Option2" << false;
  QTest::newRow("click N_Long") << "N_Long" << false;
}

void MainFormTest::typingClearsResultsButOptionsDoNot() {
  QFETCH(QString, action);
  QFETCH(bool, clears);
  type("Skysat_lon", QStringLiteral("100.5"));
  type("Longitude_Val", QStringLiteral("121.5"));
  type("Latitude_Val", QStringLiteral("25"));
  press("Cacul");
  QCOMPARE(control<QLineEdit>("Text1")->text(), QStringLiteral("52.5193"));

  QWidget* target = form_->findChild<QWidget*>(action);
  QVERIFY(target);
  if (auto* edit = qobject_cast<QLineEdit*>(target)) {
    edit->setFocus();
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_1);
  } else {
    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY(qobject_cast<QRadioButton*>(target)->isChecked());
  }
  QCOMPARE(control<QLineEdit>("Text2")->text().isEmpty(), clears);
  QCOMPARE(control<QLineEdit>("Text1")->text().isEmpty(), clears);
}

void MainFormTest::optionGroupsAreIndependent() {
  QTest::mouseClick(control<QRadioButton>("Option4"), Qt::LeftButton);
  QVERIFY(control<QRadioButton>("Option4")->isChecked());
  QVERIFY(!control<QRadioButton>("Option3")->isChecked());
  QVERIFY(control<QRadioButton>("Option1")->isChecked());
  QVERIFY(element("S_Long", 2)->isChecked());
  QTest::mouseClick(element("N_Long", 1), Qt::LeftButton);
  QVERIFY(element("N_Long", 1)->isChecked());
  QVERIFY(!element("S_Long", 2)->isChecked());
  QVERIFY(control<QRadioButton>("Option4")->isChecked());
  QVERIFY(control<QRadioButton>("Option1")->isChecked());
}

void MainFormTest::clear() {
  type("Skysat_lon", QStringLiteral("10"));
  type("Longitude_Val", QStringLiteral("10"));
  type("Latitude_Val", QStringLiteral("40"));
  QTest::mouseClick(control<QRadioButton>("Option2"), Qt::LeftButton);
  press("Cacul");
  QCOMPARE(control<QLineEdit>("Text2")->text(), QStringLiteral("150.4798"));
  control<QLineEdit>("Latitude_Val")->setFocus();

  press("Command2");
  QCOMPARE(control<QLineEdit>("Longitude_Val")->text(), QString());
  QCOMPARE(control<QLineEdit>("Latitude_Val")->text(), QString());
  QCOMPARE(control<QLineEdit>("Text2")->text(), QString());
  QCOMPARE(control<QLineEdit>("Text1")->text(), QString());
  QCOMPARE(control<QLineEdit>("Skysat_lon")->text(), QStringLiteral("180"));
  QCOMPARE(form_->StatusText(), kCleared);
  QCOMPARE(QApplication::focusWidget(), control<QLineEdit>("Skysat_lon"));
  QVERIFY(control<QRadioButton>("Option2")->isChecked());  // options keep their choices
}

void MainFormTest::geometryFollowsTheTable() {
  for (const dishaim::ui::ControlRow& entry : dishaim::ui::kMainFormControls) {
    QWidget* w = nullptr;
    for (QWidget* c : form_->findChildren<QWidget*>(QLatin1String(entry.name))) {
      if (c->property("index").toInt() == entry.index) w = c;
    }
    QVERIFY2(w, entry.name);
    const QString container = entry.container ? QString::fromLatin1(entry.container)
                                             : QStringLiteral("MainForm");
    QCOMPARE(w->parentWidget()->objectName(), container);
    QCOMPARE(w->geometry(), dishaim::ui::TwipsToPixels(entry.place));
  }
  // Spot checks of the conversion: 15 twips a pixel, to the nearest pixel.
  QCOMPARE(control<QLineEdit>("Skysat_lon")->geometry(), QRect(16, 56, 65, 25));
  QCOMPARE(control<QWidget>("StatusBar1")->geometry(), QRect(0, 262, 271, 33));
  QCOMPARE(control<QLabel>("Panel1")->width(), 137);
  QCOMPARE(control<QLabel>("Panel2")->width(), 60);
  QCOMPARE(control<QLabel>("Panel3")->width(), 70);
}

void MainFormTest::fontsFollowTheTable() {
  const auto font = [this](const char* name) { return control<QWidget>(name)->font(); };
  QCOMPARE(font("Command3").pointSizeF(), 14.25);
  QVERIFY(font("Command3").bold());
  QCOMPARE(font("Frame1").pointSizeF(), 11.25);
  QCOMPARE(font("Frame4").pointSizeF(), 12.0);
  QCOMPARE(font("Label8").pointSizeF(), 8.25);
  QVERIFY(!font("Skysat_lon").bold());
  QCOMPARE(font("StatusBar1").pointSizeF(), 8.25);
  // "default" is the window's dialog font, not the frame's caption font.
  QCOMPARE(font("Option3").pointSizeF(), 9.0);
  QVERIFY(!font("Option3").bold());
  // 新細明體 and 標楷體, or where they are missing Traditional Chinese faces
  // of the same styles: a Ming face and a Kai face.
  const auto drawnWith = [&](const char* name, const QString& named, const char* style) {
    const QString family = QFontInfo(font(name)).family();
    return family == named || family.contains(QLatin1String(style));
  };
  QVERIFY(drawnWith("Skysat_lon", QStringLiteral("新細明體"), "Ming"));
  QVERIFY(drawnWith("Option3", QStringLiteral("新細明體"), "Ming"));
  QVERIFY(drawnWith("Command3", QStringLiteral("標楷體"), "Kai"));
}

void MainFormTest::versionFitsItsBox() {
  // "版本：" over "V 2.01.01", both lines in the box.
  QLabel* version = control<QLabel>("Label7");
  QCOMPARE(version->text(), QStringLiteral("版本：    V 2.01.01"));
  QVERIFY(version->wordWrap());
  const QFontMetrics metrics(version->font());
  QVERIFY(metrics.horizontalAdvance(QStringLiteral("V 2.01.01")) <= version->width());
  const QRect wrapped = metrics.boundingRect(version->rect(), Qt::TextWordWrap, version->text());
  QCOMPARE(wrapped.height(), 2 * metrics.lineSpacing());  // two lines
  // The second line stands in sight down to its baseline (it has no descenders).
  QVERIFY(metrics.lineSpacing() + metrics.ascent() <= version->height());
}

void MainFormTest::drawingOrder() {
  // Later siblings are drawn above earlier ones.
  const auto above = [this](const char* upper, const char* lower) {
    const QObjectList& siblings = form_->children();
    return siblings.indexOf(control<QWidget>(upper)) > siblings.indexOf(control<QWidget>(lower));
  };
  QVERIFY(above("Skysat_lon", "Frame1"));
  QVERIFY(above("Text2", "Frame3"));
  QVERIFY(above("Text1", "Frame3"));
  QVERIFY(above("Frame2", "Label6"));
  QVERIFY(above("Text6", "StatusBar1"));
  QCOMPARE(form_->childAt(QPoint(30, 262)), control<QLineEdit>("Text6"));
}

QString MainFormTest::focusName() {
  const QWidget* w = QApplication::focusWidget();
  if (!w) return QStringLiteral("(none)");
  const int index = w->property("index").toInt();
  return index ? QStringLiteral("%1(%2)").arg(w->objectName()).arg(index) : w->objectName();
}

void MainFormTest::everyKeyMovesOneStop_data() {
  // Before the keys, each NAME is clicked and each "focus:NAME" given the
  // focus without a click (a click on the banner opens About); `start` is
  // where the focus must then be. Keys: T is Tab, B is Shift+Tab.
  QTest::addColumn<QStringList>("before");
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("keys");
  QTest::newRow("Tab once round the window")
      << QStringList() << "Skysat_lon" << QString(kStops.size(), QLatin1Char('T'));
  QTest::newRow("Tab x9, Shift+Tab x3") << QStringList() << "Skysat_lon" << "TTTTTTTTTBBB";
  QTest::newRow("Shift+Tab x3, Tab x5") << QStringList() << "Skysat_lon" << "BBBTTTTT";
  QTest::newRow("Shift+Tab x7, Tab x5") << QStringList() << "Skysat_lon" << "BBBBBBBTTTTT";
  QTest::newRow("Tab x16, Shift+Tab x10") << QStringList() << "Skysat_lon"
      << "TTTTTTTTTTTTTTTTBBBBBBBBBB";
  QTest::newRow("zigzag through every group") << QStringList() << "Skysat_lon"
      << "TTTTTTTTTBTBTTBTBTTTBTBBBBTTTTTTTBBBBBBBBBBBBBBBBBTBT";
  QTest::newRow("after clicks into each group")
      << QStringList{"Option2", "N_Long(1)", "Option4"} << "Option4"
      << "BTTBBBTTTTBBTTTTTTBBBBBBBBBBB";
  QTest::newRow("groups entered at their selected options, from the banner")
      << QStringList{"N_Long(1)", "Option2", "focus:Command3"} << "Command3" << "TTTBB";
  QTest::newRow("after a click on the selected option")
      << QStringList{"S_Long(2)"} << "S_Long(2)" << "TBBTTB";
  QTest::newRow("after a click into a box") << QStringList{"Latitude_Val"} << "Latitude_Val"
      << "BBTTTBBBTT";
}

void MainFormTest::everyKeyMovesOneStop() {
  QFETCH(QStringList, before);
  QFETCH(QString, start);
  QFETCH(QString, keys);
  const auto widgetNamed = [this](const QString& name) -> QWidget* {
    if (name == "N_Long(1)") return element("N_Long", 1);
    if (name == "S_Long(2)") return element("S_Long", 2);
    return control<QWidget>(qPrintable(name));
  };
  const auto expectedAt = [&](qsizetype stop) {
    for (const QString& name : kStops[stop]) {
      auto* option = qobject_cast<QRadioButton*>(widgetNamed(name));
      if (!option || option->isChecked()) return name;
    }
    return QStringLiteral("(no selected option)");
  };
  const auto stopOf = [&](const QString& name) {
    for (qsizetype i = 0; i < kStops.size(); ++i) {
      if (kStops[i].contains(name)) return i;
    }
    return qsizetype{-1};
  };
  const QString focusOnly = QStringLiteral("focus:");
  for (const QString& step : before) {
    if (step.startsWith(focusOnly)) {
      widgetNamed(step.mid(focusOnly.size()))->setFocus();
    } else {
      QTest::mouseClick(widgetNamed(step), Qt::LeftButton);
    }
  }
  QCOMPARE(focusName(), start);
  qsizetype at = stopOf(focusName());
  QVERIFY2(at >= 0, qPrintable(focusName()));
  for (qsizetype k = 0; k < keys.size(); ++k) {
    const bool forward = keys[k] == QLatin1Char('T');
    QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
    at = (at + (forward ? 1 : kStops.size() - 1)) % kStops.size();
    QVERIFY2(focusName() == expectedAt(at),
             qPrintable(QStringLiteral("key %1 (%2): focus on %3, expected %4")
                            .arg(k + 1).arg(keys[k]).arg(focusName(), expectedAt(at))));
  }
}

void MainFormTest::enteringAGroupIsOneFocusChange_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<bool>("forward");
  QTest::addColumn<QString>("to");
  // With West, South and West selected: each group is entered on its
  // unselected side first in the focus chain.
  QTest::newRow("Tab from the banner") << "Command3" << true << "Option2";
  QTest::newRow("Tab from Option2") << "Option2" << true << "N_Long(1)";
  QTest::newRow("Shift+Tab from the latitude") << "Latitude_Val" << false << "N_Long(1)";
  QTest::newRow("Tab from the longitude") << "Longitude_Val" << true << "Option4";
  QTest::newRow("Shift+Tab from the notice") << "Text5" << false << "Option4";
}

void MainFormTest::enteringAGroupIsOneFocusChange() {
  QFETCH(QString, from);
  QFETCH(bool, forward);
  QFETCH(QString, to);
  control<QRadioButton>("Option2")->click();
  element("N_Long", 1)->click();
  control<QRadioButton>("Option4")->click();
  if (from == "Option2") {
    control<QRadioButton>("Option2")->setFocus();
  } else {
    control<QWidget>(qPrintable(from))->setFocus();
  }
  QSignalSpy changes(qApp, &QApplication::focusChanged);
  QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
  QCOMPARE(changes.size(), 1);  // one announcement, where the focus is
  QCOMPARE(focusName(), to);
}

void MainFormTest::bannerFaceIsOneColour() {
  auto* banner = control<QPushButton>("Command3");
  const QImage face = banner->grab().toImage();
  const QColor desktop(58, 110, 165);
  // Inside the border, everything the caption leaves bare: the strips left
  // and right of it, top to bottom.
  const int captionWidth = QFontMetrics(banner->font()).horizontalAdvance(banner->text());
  const int bare = (face.width() - captionWidth) / 2 - 4;
  QVERIFY(bare > 10);
  for (int y = 2; y < face.height() - 2; ++y) {
    for (int x = 2; x < bare; ++x) {
      QCOMPARE(face.pixelColor(x, y), desktop);
      QCOMPARE(face.pixelColor(face.width() - 1 - x, y), desktop);
    }
  }
  QCOMPARE(banner->focusPolicy(), Qt::StrongFocus);
  QSignalSpy clicked(banner, &QPushButton::clicked);
  QTest::mouseClick(banner, Qt::LeftButton);
  QCOMPARE(clicked.size(), 1);
  QCOMPARE(form_->StatusText(), kLoaded);  // pressing it does nothing
}

void MainFormTest::clockPanelsInEachLocale_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("morning");    // 01:58
  QTest::addColumn<QString>("afternoon");  // 13:56
  QTest::addColumn<QString>("date");       // 31 December 2026; empty: the locale's own
  QTest::newRow("zh_TW") << "zh_TW" << "上午1:58" << "下午1:56" << "2026/12/31";
  QTest::newRow("zh_HK") << "zh_HK" << "上午1:58" << "下午1:56" << "";
  QTest::newRow("zh_CN") << "zh_CN" << "01:58" << "13:56" << "2026/12/31";
  QTest::newRow("en_US") << "en_US" << "1:58 AM" << "1:56 PM" << "12/31/26";
  QTest::newRow("ja_JP") << "ja_JP" << "1:58" << "13:56" << "2026/12/31";
  QTest::newRow("ko_KR") << "ko_KR" << "오전 1:58" << "오후 1:56" << "";
  QTest::newRow("de_DE") << "de_DE" << "01:58" << "13:56" << "31.12.26";
  // The C locale's "31 Dec 2026" does not fit its panel: the numeric form does.
  QTest::newRow("C") << "C" << "01:58:00" << "13:56:00" << "2026/12/31";
}

void MainFormTest::clockPanelsInEachLocale() {
  QFETCH(QString, locale);
  QFETCH(QString, morning);
  QFETCH(QString, afternoon);
  QFETCH(QString, date);
  const QLocale before;
  QLocale::setDefault(QLocale(locale));
  auto* datePanel = control<QLabel>("Panel2");
  auto* timePanel = control<QLabel>("Panel3");
  const auto fits = [](QLabel* panel) {
    const int room = panel->contentsRect().width() - panel->indent();
    return panel->fontMetrics().horizontalAdvance(panel->text()) <= room;
  };
  // The widest dates: double-digit days and months.
  const QList<QDate> days = {QDate(2026, 12, 31), QDate(2026, 10, 28), QDate(2026, 11, 30)};
  for (const QDate& day : days) {
    form_->ShowClock(QDateTime(day, QTime(1, 58)));
    QCOMPARE(timePanel->text(), morning);
    QVERIFY2(fits(datePanel), qPrintable(datePanel->text()));
    QVERIFY2(fits(timePanel), qPrintable(timePanel->text()));
    form_->ShowClock(QDateTime(day, QTime(13, 56)));
    QCOMPARE(timePanel->text(), afternoon);
    QVERIFY2(fits(timePanel), qPrintable(timePanel->text()));
  }
  form_->ShowClock(QDateTime(QDate(2026, 12, 31), QTime(12, 0)));
  if (!date.isEmpty()) QCOMPARE(datePanel->text(), date);
  QVERIFY(fits(control<QLabel>("Panel1")));
  QLocale::setDefault(before);
}

void MainFormTest::ampersandShowsPlainly() {
  // The status text keeps its "&" and draws it: the ink reaches as far as
  // the whole text, "&" included, not just the text without it.
  QLabel* panel = control<QLabel>("Panel1");
  QCOMPARE(panel->text(), kLoaded);
  QCOMPARE(panel->textFormat(), Qt::PlainText);
  const QImage image = panel->grab().toImage();
  const QColor ground = image.pixelColor(image.width() - 3, image.height() / 2);
  int inkRight = 0;
  for (int x = 0; x < image.width() - 2; ++x) {
    for (int y = 2; y < image.height() - 2; ++y) {
      if (image.pixelColor(x, y) != ground) inkRight = std::max(inkRight, x);
    }
  }
  const QFontMetrics metrics(panel->font());
  QString without = kLoaded;
  without.remove(QLatin1Char('&'));
  const int textLeft = panel->contentsRect().left() + panel->indent();
  QVERIFY2(inkRight > textLeft + metrics.horizontalAdvance(without),
           qPrintable(QStringLiteral("ink ends at %1").arg(inkRight)));
  // Tooltips and the title keep it too; Qt reads neither as a mnemonic.
  QVERIFY(control<QPushButton>("Cacul")->toolTip().contains(QLatin1Char('&')));
  QVERIFY(form_->windowTitle().contains(QLatin1Char('&')));
}

void MainFormTest::exitRunsNoCloseHandler() {
  WindowWatch watch;
  watch.watch(form_.get());
  QTimer::singleShot(0, this, [this] { press("Exit"); });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  guard.start(10000);
  // Exit ends the event loop it runs in, with status 0.
  QCOMPARE(QApplication::exec(), 0);
  QCOMPARE(watch.closeEvents(), 0);
}

void MainFormTest::clockPanelsShowDateAndTime() {
  // Today, in the locale's short form or, where that does not fit, the
  // numeric one.
  const QString shown = control<QLabel>("Panel2")->text();
  const QDate today = QDate::currentDate();
  QVERIFY2(shown == QLocale().toString(today, QLocale::ShortFormat) ||
               shown == today.toString(QStringLiteral("yyyy/MM/dd")),
           qPrintable(shown));
  QVERIFY(!control<QLabel>("Panel3")->text().isEmpty());
}

void MainFormTest::picturesHaveTheirSizesAndHighDpiVariants_data() {
  QTest::addColumn<QString>("picture");
  QTest::addColumn<QSize>("size");
  QTest::newRow("計 算") << ":/dishaim/label-cacul.png" << QSize(76, 20);
  QTest::newRow("離 開") << ":/dishaim/label-exit.png" << QSize(76, 21);
  QTest::newRow("清 除") << ":/dishaim/label-clear.png" << QSize(71, 23);
  QTest::newRow("關於本程序") << ":/dishaim/label-about.png" << QSize(77, 26);
  QTest::newRow("about") << ":/dishaim/about.png" << QSize(376, 228);
  QTest::newRow("about pressed") << ":/dishaim/about-pressed.png" << QSize(376, 228);
  QTest::newRow("hand cursor") << ":/dishaim/hand.png" << QSize(32, 32);
}

void MainFormTest::picturesHaveTheirSizesAndHighDpiVariants() {
  QFETCH(QString, picture);
  QFETCH(QSize, size);
  QCOMPARE(QImage(picture).size(), size);
  // On a 2x screen the drawn 2x picture is used, not a blurred enlargement.
  QCOMPARE(dishaim::ui::Picture(picture, 1.0).size(), size);
  const QPixmap sharp = dishaim::ui::Picture(picture, 2.0);
  QCOMPARE(sharp.size(), size * 2);
  QCOMPARE(sharp.devicePixelRatio(), 2.0);
  QCOMPARE(sharp.toImage().convertToFormat(QImage::Format_ARGB32),
           QImage(QString(picture).replace(QStringLiteral(".png"), QStringLiteral("@2x.png")))
               .convertToFormat(QImage::Format_ARGB32));
}

void MainFormTest::iconIsSixteenColours() {
  const QImage icon(QStringLiteral(":/dishaim/icon.png"));
  QCOMPARE(icon.size(), QSize(32, 32));
  QSet<QRgb> colours;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) colours.insert(icon.pixel(x, y));
  }
  QVERIFY(colours.size() <= 16);
  QVERIFY(colours.contains(qRgb(255, 0, 0)));      // red edge
  QVERIFY(colours.contains(qRgb(255, 255, 255)));  // white dish
  QCOMPARE(icon.pixel(0, 0), qRgb(255, 0, 0));
  QCOMPARE(icon.pixel(16, 3), qRgb(0, 0, 128));    // blue ground
}

namespace {

// Counts the presses of every push button of a window, by name.
class PressCount {
 public:
  explicit PressCount(const QWidget* window) {
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
      QObject::connect(button, &QPushButton::clicked,
                       [this, name = button->objectName()] { ++counts_[name]; });
    }
  }
  QMap<QString, int> counts() const { return counts_; }

 private:
  QMap<QString, int> counts_;
};

// Presses a key as the keyboard sends it to the focused control; a held key
// repeats its press.
void pressKey(int key, bool repeat) {
  QWidget* focus = QApplication::focusWidget();
  const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
  const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text, repeat);
  QApplication::sendEvent(focus, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, repeat);
  QApplication::sendEvent(focus, &release);
}

}  // namespace

void MainFormTest::enterPressesTheFocusedButton_data() {
  // As on the Windows desktop, Enter presses the focused button, as Space
  // does; a held Enter presses it once, not once per repeat.
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("repeat");
  QTest::addColumn<int>("presses");
  QTest::newRow("計算, Enter") << "Cacul" << int(Qt::Key_Return) << false << 1;
  QTest::newRow("計算, keypad Enter") << "Cacul" << int(Qt::Key_Enter) << false << 1;
  QTest::newRow("計算, Space") << "Cacul" << int(Qt::Key_Space) << false << 1;
  QTest::newRow("計算, Enter repeating") << "Cacul" << int(Qt::Key_Return) << true << 0;
  QTest::newRow("清除, Enter") << "Command2" << int(Qt::Key_Return) << false << 1;
  QTest::newRow("清除, keypad Enter") << "Command2" << int(Qt::Key_Enter) << false << 1;
  QTest::newRow("離開, Enter") << "Exit" << int(Qt::Key_Return) << false << 1;
  QTest::newRow("關於本程序, Enter") << "Command1" << int(Qt::Key_Return) << false << 1;
  QTest::newRow("關於本程序, Enter repeating") << "Command1" << int(Qt::Key_Return) << true << 0;
  QTest::newRow("banner, Enter") << "Command3" << int(Qt::Key_Return) << false << 1;
}

void MainFormTest::enterPressesTheFocusedButton() {
  QFETCH(QString, button);
  QFETCH(int, key);
  QFETCH(bool, repeat);
  QFETCH(int, presses);
  const PressCount count(form_.get());
  control<QPushButton>(qPrintable(button))->setFocus();
  if (button == "Exit") {
    // Exit ends the event loop it runs in, with status 0.
    QTimer::singleShot(0, this, [&] { pressKey(key, repeat); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    QCOMPARE(QApplication::exec(), 0);
  } else {
    pressKey(key, repeat);
  }
  QMap<QString, int> expected;
  if (presses) expected[button] = presses;
  QCOMPARE(count.counts(), expected);
  // And its handler ran.
  if (presses && button == "Cacul") QCOMPARE(form_->StatusText(), kRefused);
  if (presses && button == "Command2") QCOMPARE(form_->StatusText(), kCleared);
  if (presses && button == "Command1") QVERIFY(form_->AboutWindow());
}

void MainFormTest::enterElsewherePressesNothing_data() {
  // Enter in a text box or on an option presses no button, nor does it
  // change a text or a choice.
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("key");
  for (const char* name : {"Skysat_lon", "Longitude_Val", "Latitude_Val", "Text2", "Text1", "Text5",
                           "Text6", "Option1", "Option3"}) {
    QTest::newRow(name) << name << int(Qt::Key_Return);
  }
  QTest::newRow("Latitude_Val, keypad Enter") << "Latitude_Val" << int(Qt::Key_Enter);
  QTest::newRow("S_Long") << "S_Long" << int(Qt::Key_Return);
}

void MainFormTest::enterElsewherePressesNothing() {
  QFETCH(QString, control);
  QFETCH(int, key);
  type("Skysat_lon", QStringLiteral("100.5"));
  type("Longitude_Val", QStringLiteral("121.5"));
  type("Latitude_Val", QStringLiteral("25"));
  press("Cacul");
  const auto texts = [this] {
    QStringList all;
    for (const QLineEdit* box : form_->findChildren<QLineEdit*>()) all << box->text();
    for (const QRadioButton* option : form_->findChildren<QRadioButton*>()) {
      all << QString::number(option->isChecked());
    }
    return all << form_->StatusText();
  };
  const QStringList before = texts();
  const PressCount count(form_.get());
  form_->findChild<QWidget*>(control)->setFocus();
  pressKey(key, false);
  QCOMPARE(count.counts(), (QMap<QString, int>{}));
  QCOMPARE(texts(), before);
  QVERIFY(!form_->AboutWindow());
}

QTEST_MAIN(MainFormTest)
#include "mainform_test.moc"
