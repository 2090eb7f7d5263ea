// The About window and when the program ends, on Qt's offscreen platform.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>

#include "frmabout.h"
#include "layout.h"
#include "lifetime.h"
#include "mainform.h"
#include "window_watch.h"

using dishaim::ui::frmAbout;
using dishaim::ui::MainForm;

class AboutTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup() {
    form_.reset();
    lifetime_.reset();
  }

  void opensCentredWithItsPicture();
  void isAWindowOfItsOwn();
  void oneWindowOnly();
  void closes_data();
  void closes();
  void showsThePressedPicture();
  void heldEnterOpensItAndLeavesItOpen_data();
  void heldEnterOpensItAndLeavesItOpen();
  void reopensAfresh();
  void mainWindowWorksBesideIt();
  void closingMainWindowWaitsForAbout();
  void closingMainWindowAloneEndsTheProgram();
  void exitEndsBothWithNoCloseHandler();

 private:
  frmAbout* openAbout();
  // Runs the event loop until something calls exit(); `steps` run inside
  // it. A guard ends a loop that would otherwise never end, with 99.
  int runLoop(const std::function<void()>& steps);

  std::unique_ptr<dishaim::ui::ProgramLifetime> lifetime_;
  std::unique_ptr<MainForm> form_;
};

void AboutTest::init() {
  // As the program entry sets it up.
  lifetime_ = std::make_unique<dishaim::ui::ProgramLifetime>();
  form_ = std::make_unique<MainForm>();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

frmAbout* AboutTest::openAbout() {
  QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  frmAbout* about = form_->AboutWindow();
  if (about && !QTest::qWaitForWindowExposed(about)) return nullptr;
  return about;
}

int AboutTest::runLoop(const std::function<void()>& steps) {
  QTimer::singleShot(0, this, steps);
  QTimer guard;
  guard.setSingleShot(true);
  connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  guard.start(10000);
  return QApplication::exec();
}

void AboutTest::opensCentredWithItsPicture() {
  frmAbout* about = openAbout();
  QVERIFY(about);
  QVERIFY(about->isVisible());
  QVERIFY(!about->isModal());
  QCOMPARE(about->objectName(), QStringLiteral("frmAbout"));
  QCOMPARE(about->windowTitle(), QStringLiteral("關於我的應用程式"));
  QCOMPARE(about->size(), QSize(382, 235));  // 5730 x 3525 twips
  QCOMPARE(about->minimumSize(), about->maximumSize());
  QVERIFY(!(about->windowFlags() & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(about->windowFlags() & Qt::WindowMaximizeButtonHint));
  // Centred on the screen, not on the main window.
  const QPoint centre = about->screen()->availableGeometry().center();
  QVERIFY((about->geometry().center() - centre).manhattanLength() <= 2);
  auto* ok = about->findChild<QPushButton*>(QStringLiteral("cmdOK"));
  QVERIFY(ok);
  QCOMPARE(ok->geometry(), QRect(3, 0, 380, 231));
  QCOMPARE(ok->text(), QString());
  QCOMPARE(QApplication::focusWidget(), ok);
}

void AboutTest::isAWindowOfItsOwn() {
  frmAbout* about = openAbout();
  QVERIFY(about);
  // Not a dialog of the main window: a window manager would keep such a
  // dialog above the main window, covering its boxes, and minimise it with
  // the main window.
  QCOMPARE(about->windowType(), Qt::Window);
  QVERIFY(about->parentWidget() == nullptr);
  QVERIFY(about->windowHandle()->transientParent() == nullptr);
  QVERIFY(!about->isModal());
  QCOMPARE(QApplication::modalWindow(), nullptr);
}

void AboutTest::oneWindowOnly() {
  frmAbout* first = openAbout();
  QVERIFY(first);
  frmAbout* second = openAbout();
  QCOMPARE(second, first);
  const QWidgetList windows = QApplication::topLevelWidgets();
  QCOMPARE(std::count_if(windows.begin(), windows.end(),
                         [](QWidget* w) { return qobject_cast<frmAbout*>(w) != nullptr; }),
           1);
}

void AboutTest::closes_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("click") << "click";
  QTest::newRow("Enter") << "Enter";
  QTest::newRow("Return") << "Return";
  QTest::newRow("Space") << "Space";
  QTest::newRow("Escape") << "Escape";
  QTest::newRow("close box") << "close box";
}

void AboutTest::closes() {
  QFETCH(QString, how);
  QPointer<frmAbout> about = openAbout();
  QVERIFY(about);
  auto* ok = about->findChild<QPushButton*>(QStringLiteral("cmdOK"));
  if (how == "click") QTest::mouseClick(ok, Qt::LeftButton);
  if (how == "Enter") QTest::keyClick(ok, Qt::Key_Enter);
  if (how == "Return") QTest::keyClick(ok, Qt::Key_Return);
  if (how == "Space") QTest::keyClick(ok, Qt::Key_Space);
  if (how == "Escape") QTest::keyClick(ok, Qt::Key_Escape);
  if (how == "close box") about->close();
  // Closed and destroyed, not just hidden.
  QTRY_VERIFY(about.isNull());
  QVERIFY(form_->AboutWindow() == nullptr);
  QVERIFY(form_->isVisible());
}

void AboutTest::showsThePressedPicture() {
  frmAbout* about = openAbout();
  QVERIFY(about);
  auto* ok = about->findChild<QPushButton*>(QStringLiteral("cmdOK"));
  const QImage up = ok->grab().toImage();
  QTest::mousePress(ok, Qt::LeftButton);
  QVERIFY(ok->isDown());
  const QImage down = ok->grab().toImage();
  QVERIFY(up != down);
  // A press that ends outside the button is no click: the window stays.
  QTest::mouseRelease(ok, Qt::LeftButton, {}, QPoint(-5, -5));
  QVERIFY(form_->AboutWindow());
}

void AboutTest::heldEnterOpensItAndLeavesItOpen_data() {
  QTest::addColumn<bool>("marked");
  QTest::newRow("repeats marked as repeats") << true;
  // X11 sends a repeat as a release and a press at one instant, which Qt
  // does not always mark.
  QTest::newRow("repeats as X11 sends them") << false;
}

void AboutTest::heldEnterOpensItAndLeavesItOpen() {
  QFETCH(bool, marked);
  // Enter held down on 關於本程序: the press opens the window, which takes
  // the focus; the key's repeats then reach its picture and must not close it.
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  auto* button = form_->findChild<QPushButton*>(QStringLiteral("Command1"));
  button->setFocus();
  QTest::keyPress(button, Qt::Key_Return);
  QPointer<frmAbout> about = form_->AboutWindow();
  QVERIFY(about);
  QVERIFY(QTest::qWaitForWindowActive(about));
  QCOMPARE(QApplication::focusWidget(), about->findChild<QPushButton*>(QStringLiteral("cmdOK")));
  for (quint64 instant = 1000; instant < 1300; instant += 33) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), marked);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), marked);
    release.setTimestamp(instant);
    press.setTimestamp(instant);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QVERIFY2(about && about->isVisible(), "closed by a repeat");
  }
  QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();
  QVERIFY(about && about->isVisible());
  QCOMPARE(form_->AboutWindow(), about.data());
}

void AboutTest::reopensAfresh() {
  QPointer<frmAbout> first = openAbout();
  QVERIFY(first);
  first->close();
  QTRY_VERIFY(first.isNull());
  frmAbout* second = openAbout();
  QVERIFY(second);
  QVERIFY(second->isVisible());
}

void AboutTest::mainWindowWorksBesideIt() {
  QVERIFY(openAbout());
  form_->findChild<QLineEdit*>(QStringLiteral("Skysat_lon"))->setText(QStringLiteral("100.5"));
  form_->findChild<QLineEdit*>(QStringLiteral("Longitude_Val"))->setText(QStringLiteral("121.5"));
  form_->findChild<QLineEdit*>(QStringLiteral("Latitude_Val"))->setText(QStringLiteral("25"));
  QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("Cacul")), Qt::LeftButton);
  QCOMPARE(form_->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QStringLiteral("222.2489"));
  QCOMPARE(form_->StatusText(), QStringLiteral("計算完成！！"));
  QVERIFY(form_->AboutWindow() && form_->AboutWindow()->isVisible());
}

void AboutTest::closingMainWindowWaitsForAbout() {
  QPointer<frmAbout> about = openAbout();
  QVERIFY(about);
  bool aboutClosedByUs = false;
  const int status = runLoop([&] {
    form_->close();
    // The program is still running a moment later, with About still up.
    QTimer::singleShot(100, this, [&] {
      if (!about || !about->isVisible()) QCoreApplication::exit(98);
      aboutClosedByUs = true;
      about->close();
    });
  });
  QCOMPARE(status, 0);
  QVERIFY(aboutClosedByUs);
}

void AboutTest::closingMainWindowAloneEndsTheProgram() {
  QCOMPARE(runLoop([&] { form_->close(); }), 0);
}

void AboutTest::exitEndsBothWithNoCloseHandler() {
  QPointer<frmAbout> about = openAbout();
  QVERIFY(about);
  WindowWatch watch;
  watch.watch(form_.get());
  watch.watch(about);
  const int status = runLoop([&] {
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("Exit")), Qt::LeftButton);
  });
  QCOMPARE(status, 0);
  QCOMPARE(watch.closeEvents(), 0);
  // Leaving main() destroys the main window, and the About window with it.
  form_.reset();
  QVERIFY(about.isNull());
}

QTEST_MAIN(AboutTest)
#include "about_test.moc"
