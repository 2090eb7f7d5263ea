#include "mainform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "clock.h"
#include "colours.h"
#include "controls.h"
#include "dishaim/calculation.h"
#include "dishaim/version.h"
#include "frmabout.h"
#include "lifetime.h"
#include "mainform_controls.h"
#include "picturebutton.h"

namespace dishaim::ui {

namespace {

const QString kNoticeLine = QStringLiteral("本程式免費提供，計算結果僅供參考。");

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QCursor HandCursor() {
  // Hot spot at the thumb's tip, in the cursor's 32 x 32 grid.
  return QCursor(Picture(QStringLiteral(":/dishaim/hand.png"), qApp->devicePixelRatio()), 7, 20);
}

}  // namespace

MainForm::MainForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("同步衛星接收方位&仰角計算。"));
  setWindowIcon(QIcon(QStringLiteral(":/dishaim/icon.png")));
  setAccessibleDescription(QStringLiteral("計算碟型天線對準同步衛星的方位角與仰角"));
  setFont(FontFor(kDefaultDialogFont));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kActiveBorder);
  palette.setColor(QPalette::Button, kButtonFace);
  setPalette(palette);
  setAutoFillBackground(true);

  controls_ = std::make_unique<ControlSet>(this, kMainFormControls);
  BindControls();
  FitVersionLabel();
  StartClock();
  ConnectHandlers();

  Form_Load();
  CentreOnScreen(this);
  Skysat_lon->setFocus();
}

MainForm::~MainForm() {
  // Destroy the About window while this one is still whole.
  delete about_;
}

// --- Building the window -----------------------------------------------------

void MainForm::BindControls() {
  const ControlSet& c = *controls_;
  Command3 = c.As<QPushButton>(MainFormRow("Command3"));
  Option3 = c.As<QRadioButton>(MainFormRow("Option3"));
  Option4 = c.As<QRadioButton>(MainFormRow("Option4"));
  Skysat_lon = c.As<QLineEdit>(MainFormRow("Skysat_lon"));
  Text2 = c.As<QLineEdit>(MainFormRow("Text2"));
  Text1 = c.As<QLineEdit>(MainFormRow("Text1"));
  Longitude_Val = c.As<QLineEdit>(MainFormRow("Longitude_Val"));
  Option1 = c.As<QRadioButton>(MainFormRow("Option1"));
  Option2 = c.As<QRadioButton>(MainFormRow("Option2"));
  Latitude_Val = c.As<QLineEdit>(MainFormRow("Latitude_Val"));
  N_Long[1] = c.As<QRadioButton>(MainFormRow("N_Long", 1));
  S_Long[2] = c.As<QRadioButton>(MainFormRow("S_Long", 2));
  Cacul = c.As<QPushButton>(MainFormRow("Cacul"));
  Exit = c.As<QPushButton>(MainFormRow("Exit"));
  Command2 = c.As<QPushButton>(MainFormRow("Command2"));
  Command1 = c.As<QPushButton>(MainFormRow("Command1"));
  Text5 = c.As<QLineEdit>(MainFormRow("Text5"));
  Text6 = c.As<QLineEdit>(MainFormRow("Text6"));
  Label7 = c.As<QLabel>(MainFormRow("Label7"));
  Panel1 = c.As<QLabel>(MainFormRow("Panel1"));
  Panel2 = c.As<QLabel>(MainFormRow("Panel2"));
  Panel3 = c.As<QLabel>(MainFormRow("Panel3"));
}

void MainForm::FitVersionLabel() {
  // The version reads "版本：" over "V 2.01.01" in its box. A face whose Latin
  // letters are wider than PMingLiU's (AR PL UMing's are) would push the
  // number onto a third line, out of sight, so its letters are narrowed.
  const QString number = QStringLiteral("V " DISHAIM_VERSION_TEXT);
  const int needed = QFontMetrics(Label7->font()).horizontalAdvance(number);
  if (needed > Label7->width()) {
    QFont narrow = Label7->font();
    narrow.setStretch(100 * Label7->width() / needed);
    Label7->setFont(narrow);
  }
}

void MainForm::StartClock() {
  // The date and time panels keep themselves current.
  clock_ = new QTimer(this);
  clock_->setInterval(1000);
  connect(clock_, &QTimer::timeout, this, [this] { ShowClock(QDateTime::currentDateTime()); });
  clock_->start();
  ShowClock(QDateTime::currentDateTime());
}

void MainForm::ConnectHandlers() {
  connect(Skysat_lon, &QLineEdit::textChanged, this, &MainForm::Skysat_lon_Change);
  connect(Longitude_Val, &QLineEdit::textChanged, this, &MainForm::Longitude_Val_Change);
  connect(Latitude_Val, &QLineEdit::textChanged, this, &MainForm::Latitude_Val_Change);
  connect(Cacul, &QPushButton::clicked, this, &MainForm::Cacul_Click);
  connect(Command2, &QPushButton::clicked, this, &MainForm::Command2_Click);
  connect(Exit, &QPushButton::clicked, this, &MainForm::Exit_Click);
  connect(Command1, &QPushButton::clicked, this, &MainForm::Command1_Click);
}

bool MainForm::focusNextPrevChild(bool next) {
  // Qt would enter an option group at whichever option comes first and
  // cannot be mended on the way without a second focus change; the table's
  // stops say where each key goes.
  return controls_->MoveFocus(next) || QWidget::focusNextPrevChild(next);
}

void MainForm::keyPressEvent(QKeyEvent* event) {
  // A button leaves Enter to its window, which presses it; in a text box
  // Enter does nothing. (A held Enter's repeats never get here.)
  auto* button = qobject_cast<QPushButton*>(focusWidget());
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && button) {
    button->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// --- Handlers ----------------------------------------------------------------

void MainForm::Form_Load() {
  // Qt sizes the client area; the window's outer size of 4150 x 4900 twips
  // is this client area inside a standard caption and border.
  setFixedSize(TwipsToPixels(kMainFormClientWidth), TwipsToPixels(kMainFormClientHeight));
  // Making a line edit read-only gives it the arrow cursor, so the hand
  // goes on afterwards.
  Text2->setReadOnly(true);
  Text1->setReadOnly(true);
  const QCursor hand = HandCursor();
  Text2->setCursor(hand);
  Text1->setCursor(hand);
  Text5->setText(kNoticeLine);
  Text6->setText(QStringLiteral("E_Mail:" DISHAIM_CONTACT_ADDRESS));
  SetStatus(Utf8(text::kStatusLoaded));
  // Setting the default satellite fires Skysat_lon_Change.
  SatLonDefault = Fixed4::FromWhole(180);
  Skysat_lon->setText(QString::fromStdString(FormatFixed4(SatLonDefault)));
}

void MainForm::Skysat_lon_Change() { ClearResults(); }
void MainForm::Longitude_Val_Change() { ClearResults(); }
void MainForm::Latitude_Val_Change() { ClearResults(); }

void MainForm::Cacul_Click() { caculator(); }

void MainForm::caculator() {
  const TypedFields typed{TypedNumber::Read(Skysat_lon->text().toStdString()), Option4->isChecked(),
                          TypedNumber::Read(Longitude_Val->text().toStdString()), Option2->isChecked(),
                          TypedNumber::Read(Latitude_Val->text().toStdString()), S_Long[2]->isChecked()};
  const Display shown = Calculate(typed);
  switch (shown.verdict) {
    case Verdict::kRefused:
      // An empty box, or a number or angle that is not finite: the result
      // boxes are left as they are.
      SetStatus(Utf8(StatusMessage(shown.verdict)));
      return;
    case Verdict::kBeyondCoverage:
      SetStatus(Utf8(StatusMessage(shown.verdict)));
      Text2->setText(QString::fromStdString(shown.azimuth));
      Text1->setText(QString::fromStdString(shown.elevation));
      return;
    case Verdict::kComputed:
      Text2->setText(QString::fromStdString(shown.azimuth));
      Text1->setText(QString::fromStdString(shown.elevation));
      SetStatus(Utf8(StatusMessage(shown.verdict)));
      return;
  }
}

void MainForm::Command2_Click() {
  // Each emptied input box fires its change handler, emptying the results too.
  Longitude_Val->setText(QString());
  Latitude_Val->setText(QString());
  Skysat_lon->setText(QString());
  Text1->setText(QString());
  Text2->setText(QString());
  SetStatus(Utf8(text::kStatusCleared));
  Skysat_lon->setFocus();
  SatLonDefault = Fixed4::FromWhole(180);
  Skysat_lon->setText(QString::fromStdString(FormatFixed4(SatLonDefault)));
}

void MainForm::Exit_Click() { ProgramLifetime::EndNow(); }

void MainForm::Command1_Click() {
  // One About window at a time; pressing About again brings it to the front.
  if (!about_) about_ = new frmAbout;
  about_->show();
  about_->raise();
  about_->activateWindow();
}

// --- Helpers -----------------------------------------------------------------

void MainForm::SetStatus(const QString& message) { Panel1->setText(message); }

QString MainForm::StatusText() const { return Panel1->text(); }

frmAbout* MainForm::AboutWindow() const { return about_.data(); }

void MainForm::ClearResults() {
  Text2->setText(QString());
  Text1->setText(QString());
}

void MainForm::ShowClock(const QDateTime& now) {
  const QLocale locale;
  // The room for text inside a panel's sunken frame and indent.
  const auto room = [](const QLabel* panel) {
    return panel->contentsRect().width() - panel->indent();
  };
  Panel2->setText(ShortDate(locale, now.date(), Panel2->fontMetrics(), room(Panel2)));
  Panel3->setText(ShortTime(locale, now.time()));
}

}  // namespace dishaim::ui
