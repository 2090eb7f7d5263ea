// What a screen reader is told about each control.
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <iterator>
#include <memory>

#include "frmabout.h"
#include "layout.h"
#include "mainform.h"
#include "mainform_controls.h"

using dishaim::ui::MainForm;

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    form_ = std::make_unique<MainForm>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() { form_.reset(); }

  void everyControlHasANameAndADescription();
  void readsInputsResultsAndStatus_data();
  void readsInputsResultsAndStatus();
  void aboutPictureIsDescribed();

 private:
  static QString Said(QWidget* w, QAccessible::Text what) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(what) : QString();
  }
  QWidget* control(const char* name) const {
    return form_->findChild<QWidget*>(QLatin1String(name));
  }

  std::unique_ptr<MainForm> form_;
};

void AccessibilityTest::everyControlHasANameAndADescription() {
  const QList<QWidget*> controls = form_->findChildren<QWidget*>();
  QVERIFY(controls.size() >= qsizetype(std::size(dishaim::ui::kMainFormControls)));
  for (QWidget* w : controls) {
    QVERIFY2(!Said(w, QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
    QVERIFY2(!Said(w, QAccessible::Description).isEmpty(), qPrintable(w->objectName()));
  }
  QVERIFY(!Said(form_.get(), QAccessible::Description).isEmpty());
}

void AccessibilityTest::readsInputsResultsAndStatus_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("role");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("value");
  QTest::newRow("satellite") << "Skysat_lon" << int(QAccessible::EditableText) << "衛星經度" << "100.5";
  QTest::newRow("site longitude") << "Longitude_Val" << int(QAccessible::EditableText) << "天線經度" << "121.5";
  QTest::newRow("site latitude") << "Latitude_Val" << int(QAccessible::EditableText) << "天線緯度" << "25";
  QTest::newRow("azimuth") << "Text2" << int(QAccessible::EditableText) << "方位角" << "222.2489";
  QTest::newRow("elevation") << "Text1" << int(QAccessible::EditableText) << "仰角" << "52.5193";
  QTest::newRow("status") << "Panel1" << int(QAccessible::StaticText) << "計算完成！！" << "";
  QTest::newRow("calculate") << "Cacul" << int(QAccessible::Button) << "計算" << "";
}

void AccessibilityTest::readsInputsResultsAndStatus() {
  QFETCH(QString, control);
  QFETCH(int, role);
  QFETCH(QString, name);
  QFETCH(QString, value);
  qobject_cast<QLineEdit*>(this->control("Skysat_lon"))->setText(QStringLiteral("100.5"));
  qobject_cast<QLineEdit*>(this->control("Longitude_Val"))->setText(QStringLiteral("121.5"));
  qobject_cast<QLineEdit*>(this->control("Latitude_Val"))->setText(QStringLiteral("25"));
  QTest::mouseClick(qobject_cast<QPushButton*>(this->control("Cacul")), Qt::LeftButton);

  QWidget* w = this->control(qPrintable(control));
  QVERIFY(w);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
  QVERIFY(iface);
  QCOMPARE(int(iface->role()), role);
  QCOMPARE(iface->text(QAccessible::Name), name);
  if (!value.isEmpty()) QCOMPARE(iface->text(QAccessible::Value), value);
}

void AccessibilityTest::aboutPictureIsDescribed() {
  QTest::mouseClick(qobject_cast<QPushButton*>(control("Command1")), Qt::LeftButton);
  QVERIFY(form_->AboutWindow());
  QWidget* ok = form_->AboutWindow()->findChild<QWidget*>(QStringLiteral("cmdOK"));
  QCOMPARE(Said(ok, QAccessible::Name), QStringLiteral("已了解"));
  QVERIFY(Said(ok, QAccessible::Description).contains(QStringLiteral("2.01.01")));
  QCOMPARE(Said(form_->AboutWindow(), QAccessible::Name), QStringLiteral("關於我的應用程式"));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
