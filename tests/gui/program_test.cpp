// The calculator as its program entry starts it, given the Qt options a
// user might type after its name. The checks run inside the running
// program, once its main window is up.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "entry.h"
#include "layout.h"
#include "mainform.h"
#include "qtchinese.h"

using dishaim::ui::MainForm;

class ProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void qtOptionsChangeNothing();
  void boxMenusAreChinese_data();
  void boxMenusAreChinese();
  void dialogButtonsAreChinese();
  void missingTranslationIsQuiet();

 private:
  MainForm* form_ = nullptr;
};

void ProgramTest::initTestCase() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* form = qobject_cast<MainForm*>(w)) form_ = form;
  }
  QVERIFY(form_);
  QVERIFY(QTest::qWaitForWindowExposed(form_));
}

void ProgramTest::qtOptionsChangeNothing() {
  // Started as: dishaim -reverse -style windows -qwindowtitle … -qwindowgeometry …
  QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
  QVERIFY(!form_->findChild<QRadioButton*>(QStringLiteral("Option3"))->isRightToLeft());
  QCOMPARE(form_->findChild<QRadioButton*>(QStringLiteral("Option3"))->geometry(),
           dishaim::ui::TwipsToPixels(dishaim::ui::TwipsRect{1080, 360, 735, 180}));
  QVERIFY(QApplication::style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive));
  QCOMPARE(form_->windowTitle(), QStringLiteral("同步衛星接收方位&仰角計算。"));
  QCOMPARE(form_->windowHandle()->title(), QStringLiteral("同步衛星接收方位&仰角計算。"));
  QCOMPARE(form_->size(), QSize(271, 295));
  // Centred, title bar and border included, to the half pixel, whatever
  // -qwindowgeometry asked for.
  const QPointF off = QRectF(form_->frameGeometry()).center() -
                      QRectF(form_->screen()->availableGeometry()).center();
  QVERIFY2(qAbs(off.x()) <= 0.5 && qAbs(off.y()) <= 0.5,
           qPrintable(QStringLiteral("%1, %2 off centre").arg(off.x()).arg(off.y())));
  QCOMPARE(QApplication::arguments(), QStringList{QStringLiteral("dishaim")});
}

void ProgramTest::boxMenusAreChinese_data() {
  // Qt's right-click menu of a text box, whatever the system's language
  // (the test runs in the C locale): its items, without their shortcuts.
  QTest::addColumn<QString>("box");
  QTest::addColumn<QStringList>("items");
  QTest::newRow("input box") << "Skysat_lon"
                             << QStringList{"復原(&U)", "重做(&R)", "", "剪下(&T)", "複製(&C)",
                                            "貼上(&P)", "刪除", "", "全部選擇"};
  QTest::newRow("result box") << "Text2" << QStringList{"複製(&C)", "", "全部選擇"};
}

void ProgramTest::boxMenusAreChinese() {
  QFETCH(QString, box);
  QFETCH(QStringList, items);
  auto* edit = form_->findChild<QLineEdit*>(box);
  QVERIFY(edit);
  edit->setText(QStringLiteral("1"));  // Select All and Delete have something to act on
  const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
  QStringList shown;
  for (const QAction* action : menu->actions()) shown << action->text().section(QLatin1Char('\t'), 0, 0);
  QVERIFY2(shown == items, qPrintable(shown.join(QLatin1Char('|')) +
                                       QStringLiteral(" (is qt6-translations-l10n installed?)")));
}

void ProgramTest::dialogButtonsAreChinese() {
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("確定"));
  QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}

void ProgramTest::missingTranslationIsQuiet() {
  // Without the file, Qt's texts stay as they were, and nothing is said.
  const QTemporaryDir empty;
  QVERIFY(empty.isValid());
  QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
  QVERIFY(!dishaim::ui::UseChineseQtTexts(empty.path()));
  QDialogButtonBox buttons(QDialogButtonBox::Ok);
  QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("確定"));
}

namespace {

int testArgc = 0;
char** testArgv = nullptr;

// Called as the program's QApplication is made: the checks run from its
// event loop once the program has shown its window, and their outcome is
// the program's exit status.
void RunChecksInsideTheProgram() {
  QTimer::singleShot(0, qApp, [] {
    ProgramTest checks;
    QCoreApplication::exit(QTest::qExec(&checks, testArgc, testArgv));
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(RunChecksInsideTheProgram)

int main(int argc, char** argv) {
  testArgc = argc;
  testArgv = argv;
  // Qt's own options a user might type: each would change the window.
  char name[] = "dishaim";
  char reverse[] = "-reverse";
  char style[] = "-style";
  char windows[] = "windows";
  char titleOption[] = "-qwindowtitle";
  char title[] = "dishaim";
  char geometryOption[] = "-qwindowgeometry";
  char geometry[] = "400x300+0+0";
  char* programArgv[] = {name,        reverse, style, windows, titleOption, title,
                         geometryOption, geometry, nullptr};
  return dishaim::RunCalculator(8, programArgv);
}

#include "program_test.moc"
