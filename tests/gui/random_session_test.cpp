// A few thousand random things a person can do to the windows, checking
// after each that what they show is still one of the program's forms.
// Seeded and reproducible: DISHAIM_SESSION_SEED=N replays session N.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <random>

#include "frmabout.h"
#include "layout.h"
#include "mainform.h"

using dishaim::ui::frmAbout;
using dishaim::ui::MainForm;

namespace {

// Every message the status bar can show.
const QStringList kMessages = {
    QStringLiteral("請輸入衛星&天線位置"), QStringLiteral("請輸入衛星位置！"),
    QStringLiteral("資料不完整或錯誤!"), QStringLiteral("超出衛星含蓋範圍!"),
    QStringLiteral("計算完成！！")};

}  // namespace

class RandomSessionTest : public QObject {
  Q_OBJECT

 private slots:
  void session();

 private:
  QString RandomText(int maxLength);
  QLineEdit* RandomBox();
  void Step(int step);
  void CheckInvariants(int step);

  std::mt19937 random_;
  std::unique_ptr<MainForm> form_;
  QString lastAction_;
};

QString RandomSessionTest::RandomText(int maxLength) {
  static const QString kPieces[] = {
      QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("9"),
      QStringLiteral("."), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("e"),
      QStringLiteral("E"), QStringLiteral(" "), QStringLiteral("&H"), QStringLiteral("&O"),
      QStringLiteral("D"), QStringLiteral(","), QStringLiteral("abc"), QStringLiteral("N"),
      QStringLiteral("W"), QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("．"),
      QStringLiteral("－"), QStringLiteral("\u3000"), QStringLiteral("衛星"), QStringLiteral("經度"),
      QStringLiteral("😀"), QStringLiteral("🛰️"), QStringLiteral("\t"), QStringLiteral("999"),
      QStringLiteral("e999"), QStringLiteral("e-999"), QStringLiteral("00000"),
      QString(QChar(0xD800)), QString(QChar(0xDC00)),  // unpaired surrogate halves
      QString(QChar(0xFFFF)), QStringLiteral("\u0663")};
  std::uniform_int_distribution<int> length(0, maxLength);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  QString text;
  for (int n = length(random_); text.size() < n;) text += kPieces[piece(random_)];
  return text;
}

QLineEdit* RandomSessionTest::RandomBox() {
  static const char* const kBoxes[] = {"Skysat_lon", "Longitude_Val", "Latitude_Val",
                                       "Text2",      "Text1",         "Text5", "Text6"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kBoxes) - 1);
  return form_->findChild<QLineEdit*>(QLatin1String(kBoxes[pick(random_)]));
}

void RandomSessionTest::Step(int step) {
  std::uniform_int_distribution<int> action(0, 9);
  QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
  switch (action(random_)) {
    case 0:
    case 1: {  // type into a box, as an input method would
      QLineEdit* box = RandomBox();
      box->setFocus();
      const QString text = RandomText(12);
      lastAction_ = QStringLiteral("type into %1").arg(box->objectName());
      QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
      QApplication::sendEvent(box, &key);
      break;
    }
    case 2: {  // paste, now and then a very long text
      QLineEdit* box = RandomBox();
      box->setFocus();
      const bool huge = step % 500 == 250;
      const QString text = huge ? QString(100000, QLatin1Char('7')) + RandomText(8) : RandomText(40);
      lastAction_ = QStringLiteral("paste %1 characters into %2").arg(text.size()).arg(box->objectName());
      QApplication::clipboard()->setText(text);
      if (QApplication::clipboard()->text() == text) {
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      } else {
        box->insert(text);  // a platform without a clipboard
      }
      break;
    }
    case 3: {  // click a button; Exit would end the session, and has its own test
      static const char* const kButtons[] = {"Cacul", "Cacul", "Command2", "Command1", "Command3"};
      std::uniform_int_distribution<std::size_t> pick(0, std::size(kButtons) - 1);
      const char* name = kButtons[pick(random_)];
      lastAction_ = QStringLiteral("click %1").arg(QLatin1String(name));
      QTest::mouseClick(form_->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
      break;
    }
    case 4: {  // click an option
      const QList<QRadioButton*> options = form_->findChildren<QRadioButton*>();
      std::uniform_int_distribution<qsizetype> pick(0, options.size() - 1);
      QRadioButton* option = options[pick(random_)];
      lastAction_ = QStringLiteral("click %1").arg(option->objectName());
      QTest::mouseClick(option, Qt::LeftButton);
      break;
    }
    case 5:
    case 6: {  // a key to whatever has the focus
      static const Qt::Key kKeys[] = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Enter,
                                      Qt::Key_Return, Qt::Key_Space,   Qt::Key_Escape,
                                      Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                                      Qt::Key_Up,     Qt::Key_Down,    Qt::Key_Home};
      std::uniform_int_distribution<std::size_t> pick(0, std::size(kKeys) - 1);
      const Qt::Key key = kKeys[pick(random_)];
      lastAction_ = QStringLiteral("key %1 to %2").arg(key).arg(focus->objectName());
      QTest::keyClick(focus, key);
      break;
    }
    case 7: {  // select all and delete
      QLineEdit* box = RandomBox();
      lastAction_ = QStringLiteral("empty %1").arg(box->objectName());
      box->setFocus();
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(box, Qt::Key_Delete);
      break;
    }
    case 8: {  // the About window: open it, or close it one way or another
      frmAbout* about = form_->AboutWindow();
      if (!about) {
        lastAction_ = QStringLiteral("open About");
        QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        break;
      }
      std::uniform_int_distribution<int> how(0, 3);
      auto* ok = about->findChild<QPushButton*>(QStringLiteral("cmdOK"));
      switch (how(random_)) {
        case 0: lastAction_ = QStringLiteral("click cmdOK"); QTest::mouseClick(ok, Qt::LeftButton); break;
        case 1: lastAction_ = QStringLiteral("Escape on About"); QTest::keyClick(ok, Qt::Key_Escape); break;
        case 2: lastAction_ = QStringLiteral("Space on About"); QTest::keyClick(ok, Qt::Key_Space); break;
        default: lastAction_ = QStringLiteral("close box of About"); about->close(); break;
      }
      break;
    }
    default: {  // focus the main window again, as a click on it would
      lastAction_ = QStringLiteral("activate main window");
      form_->activateWindow();
      RandomBox()->setFocus();
      break;
    }
  }
  // Let closed windows go, as the event loop would.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (step % 100 == 0) form_->grab();  // and paint now and then
}

void RandomSessionTest::CheckInvariants(int step) {
  static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]{0,3}[1-9])?$"));
  const QString where = QStringLiteral("step %1 (%2)").arg(step).arg(lastAction_);

  auto* azimuth = form_->findChild<QLineEdit*>(QStringLiteral("Text2"));
  auto* elevation = form_->findChild<QLineEdit*>(QStringLiteral("Text1"));
  QVERIFY2(azimuth->isReadOnly() && elevation->isReadOnly(), qPrintable(where));
  const bool marks = azimuth->text() == QStringLiteral("超出範圍");
  QVERIFY2(marks == (elevation->text() == QStringLiteral("────")), qPrintable(where));
  for (const QLineEdit* box : {azimuth, elevation}) {
    const QString text = box->text();
    QVERIFY2(marks || text.isEmpty() || (number.match(text).hasMatch() && text != QStringLiteral("-0")),
             qPrintable(where + QStringLiteral(": shows ") + text));
  }
  QVERIFY2(kMessages.contains(form_->StatusText()),
           qPrintable(where + QStringLiteral(": status ") + form_->StatusText()));
  int abouts = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) abouts += qobject_cast<frmAbout*>(w) != nullptr;
  QVERIFY2(abouts <= 1, qPrintable(where));
  QVERIFY2(form_->isVisible(), qPrintable(where));
}

void RandomSessionTest::session() {
  const unsigned seed = qEnvironmentVariableIsSet("DISHAIM_SESSION_SEED")
                            ? qEnvironmentVariable("DISHAIM_SESSION_SEED").toUInt()
                            : 20261213u;
  qInfo("session seed %u", seed);
  random_.seed(seed);
  form_ = std::make_unique<MainForm>();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  constexpr int kSteps = 3000;
  QMap<QString, int> seen;  // how often each message was up: the session went places
  for (int step = 1; step <= kSteps; ++step) {
    Step(step);
    CheckInvariants(step);
    if (QTest::currentTestFailed()) return;
    ++seen[form_->StatusText()];
  }
  for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
    qInfo("%s: %d steps", qPrintable(it.key()), it.value());
  }
  QCOMPARE(seen.size(), kMessages.size());  // each message was up at some step
  form_.reset();
}

QTEST_MAIN(RandomSessionTest)
#include "random_session_test.moc"
