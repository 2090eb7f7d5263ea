#include "mainform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTime>
#include <QTimer>

#include "dishaim/calculation.h"
#include "framebox.h"
#include "frmabout.h"
#include "layout.h"
#include "picturebutton.h"

namespace dishaim::ui {

namespace {

// Stand-ins for the Windows system colours the design names, from the
// Windows Classic scheme, which the design was drawn against.
const QColor kActiveBorder(212, 208, 200);
const QColor kButtonFace(212, 208, 200);
const QColor kDesktop(58, 110, 165);
const QColor kMenuBar(212, 208, 200);
const QColor kResultBackground(255, 255, 192);

// The texts chosen for the notice and contact lines.
const QString kNoticeLine = QStringLiteral("本程式免費提供，計算結果僅供參考。");
const QString kContactAddress = QStringLiteral("dishaim@example.org");

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QCursor HandCursor() {
  // Hot spot at the thumb's tip, in the cursor's 32 x 32 grid.
  return QCursor(Picture(QStringLiteral(":/dishaim/hand.png"), qApp->devicePixelRatio()), 7, 20);
}

void Fill(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = w->palette();
  palette.setColor(role, colour);
  w->setPalette(palette);
  w->setAutoFillBackground(true);
}

QRadioButton* Option(QWidget* frame, const char* name, const QString& text) {
  auto* option = new QRadioButton(text, frame);
  option->setObjectName(QLatin1String(name));
  Fill(option, QPalette::Window, kButtonFace);
  return option;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // labels read from the top
  Fill(label, QPalette::Window, kButtonFace);
  return label;
}

QLineEdit* TextBox(QWidget* parent, const char* name, const QString& toolTip = {}) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QLatin1String(name));
  box->setToolTip(toolTip);
  return box;
}

QGroupBox* Frame(QWidget* parent, const char* name, const QString& caption) {
  auto* frame = new FrameBox(caption, parent);
  frame->setObjectName(QLatin1String(name));
  Fill(frame, QPalette::Window, kButtonFace);
  return frame;
}

// What a screen reader says for each control: a name, and a description
// (the tooltip where the control has one).
struct Spoken {
  const char* name;
  int index;
  const char* accessibleName;  // nullptr: the control's own text
  const char* description;     // nullptr: its tooltip
};

constexpr Spoken kSpoken[] = {
    {"Command3", 0, nullptr, "程式標題"},
    {"Frame1", 0, nullptr, "衛星的經度與東經或西經"},
    {"Option3", 0, nullptr, "衛星位於東經"},
    {"Option4", 0, nullptr, "衛星位於西經"},
    {"Label2", 0, nullptr, "以滑鼠左鍵選擇"},
    {"Skysat_lon", 0, "衛星經度", nullptr},
    {"Frame3", 0, nullptr, "計算結果"},
    {"Label8", 0, nullptr, "方位角欄位的標題"},
    {"Label9", 0, nullptr, "仰角欄位的標題"},
    {"Text2", 0, "方位角", nullptr},
    {"Text1", 0, "仰角", nullptr},
    {"Label6", 0, nullptr, "以下輸入天線所在的經緯度"},
    {"Frame2", 0, "天線經度", "天線所在的經度與東經或西經"},
    {"Longitude_Val", 0, "天線經度", nullptr},
    {"Option1", 0, nullptr, "天線位於東經"},
    {"Option2", 0, nullptr, "天線位於西經"},
    {"Frame4", 0, "天線緯度", "天線所在的緯度與南緯或北緯"},
    {"Latitude_Val", 0, "天線緯度", nullptr},
    {"N_Long", 1, nullptr, "天線位於南半球"},
    {"S_Long", 2, nullptr, "天線位於北半球"},
    {"Cacul", 0, "計算", nullptr},
    {"Exit", 0, "離開", nullptr},
    {"Command2", 0, "清除", nullptr},
    {"Command1", 0, "關於本程式", nullptr},
    {"Text5", 0, "注意事項", "本程式的注意事項"},
    {"Text6", 0, "聯絡方式", "作者的電子郵件地址"},
    {"Label7", 0, nullptr, "程式版本"},
    {"StatusBar1", 0, "狀態列", "訊息、日期與時間"},
    {"Panel1", 0, nullptr, "狀態訊息"},
    {"Panel2", 0, nullptr, "今天的日期"},
    {"Panel3", 0, nullptr, "現在的時間"},
};

}  // namespace

MainForm::MainForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("同步衛星接收方位&仰角計算。"));
  setWindowIcon(QIcon(QStringLiteral(":/dishaim/icon.png")));
  setFont(FontFor(kDefaultDialogFont));
  Fill(this, QPalette::Window, kActiveBorder);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Button, kButtonFace);
  setPalette(palette);

  CreateBanner();
  CreateSatelliteFrame();
  CreateResultFrame();
  CreateSiteFrames();
  CreateButtons();
  CreateNoticeLines();
  CreateStatusBar();
  PlaceControls();
  StackControls();
  SetTabOrder();
  DescribeControls();
  ConnectHandlers();

  Form_Load();
  CentreOnScreen(this);
  Skysat_lon->setFocus();

  // Qt would end the program when this window closes, since the About
  // window, a dialog of this one, does not count as a window of its own;
  // this window decides instead (closeEvent, AboutClosed).
  QGuiApplication::setQuitOnLastWindowClosed(false);
}

MainForm::~MainForm() {
  // Destroy the About window while this one is still whole.
  if (about_) {
    disconnect(about_, nullptr, this, nullptr);
    delete about_;
  }
}

// --- Building the window -----------------------------------------------------

void MainForm::CreateBanner() {
  Command3 = new QPushButton(QStringLiteral("同步衛星方位/仰角計算"), this);
  Command3->setObjectName(QStringLiteral("Command3"));
  QPalette palette = Command3->palette();
  palette.setColor(QPalette::Button, kDesktop);
  Command3->setPalette(palette);
}

void MainForm::CreateSatelliteFrame() {
  Frame1 = Frame(this, "Frame1", QStringLiteral(" 衛星經度"));
  Option3 = Option(Frame1, "Option3", QStringLiteral("東經"));
  Option4 = Option(Frame1, "Option4", QStringLiteral("西經"));
  Option3->setChecked(true);
  Label2 = Label(Frame1, "Label2", QStringLiteral("(左鍵)"));
  // Lies over Frame1 without belonging to it.
  Skysat_lon = TextBox(this, "Skysat_lon", QStringLiteral("請輸入衛星位置(東經)。"));
}

void MainForm::CreateResultFrame() {
  Frame3 = Frame(this, "Frame3", QStringLiteral("天線方位 / 仰角"));
  Label8 = Label(Frame3, "Label8", QStringLiteral("方位角"));
  Label9 = Label(Frame3, "Label9", QStringLiteral("仰   角"));
  // The result boxes lie over Frame3 without belonging to it.
  Text2 = TextBox(this, "Text2", QStringLiteral("天線方位角"));
  Text1 = TextBox(this, "Text1", QStringLiteral("天線仰角"));
  // Their hand cursor goes on at load, after they are made read-only.
  for (QLineEdit* result : {Text2, Text1}) Fill(result, QPalette::Base, kResultBackground);
}

void MainForm::CreateSiteFrames() {
  Label6 = Label(this, "Label6", QStringLiteral("天線設置位置："));

  Frame2 = Frame(this, "Frame2", QStringLiteral("(經度)"));
  Longitude_Val = TextBox(Frame2, "Longitude_Val", QStringLiteral("輸入天線位置經度(東經)。"));
  Option1 = Option(Frame2, "Option1", QStringLiteral("東經"));
  Option2 = Option(Frame2, "Option2", QStringLiteral("西經"));
  Option1->setChecked(true);

  Frame4 = Frame(this, "Frame4", QStringLiteral("(緯度)"));
  Latitude_Val = TextBox(Frame4, "Latitude_Val", QStringLiteral("輸入天線位置緯度並選擇南緯或北緯。"));
  N_Long[1] = Option(Frame4, "N_Long", QStringLiteral("南緯"));
  S_Long[2] = Option(Frame4, "S_Long", QStringLiteral("北緯"));
  N_Long[1]->setProperty("index", 1);
  S_Long[2]->setProperty("index", 2);
  S_Long[2]->setChecked(true);
}

void MainForm::CreateButtons() {
  Cacul = new PictureButton(QStringLiteral(":/dishaim/label-cacul.png"), QSize(76, 20), this);
  Exit = new PictureButton(QStringLiteral(":/dishaim/label-exit.png"), QSize(76, 21), this);
  Command2 = new PictureButton(QStringLiteral(":/dishaim/label-clear.png"), QSize(71, 23), this);
  Command1 = new PictureButton(QStringLiteral(":/dishaim/label-about.png"), QSize(77, 26), this);
  Cacul->setObjectName(QStringLiteral("Cacul"));
  Exit->setObjectName(QStringLiteral("Exit"));
  Command2->setObjectName(QStringLiteral("Command2"));
  Command1->setObjectName(QStringLiteral("Command1"));
  Cacul->setToolTip(QStringLiteral("計算天線方位&仰角"));
  Exit->setToolTip(QStringLiteral("離開本程式"));
  Command2->setToolTip(QStringLiteral("重新選擇位置參數"));
  Command1->setToolTip(QStringLiteral("關於本程式資訊"));
}

void MainForm::CreateNoticeLines() {
  Text5 = TextBox(this, "Text5");
  Text6 = TextBox(this, "Text6");
  for (QLineEdit* line : {Text5, Text6}) Fill(line, QPalette::Base, kMenuBar);
  Label7 = Label(this, "Label7", QStringLiteral("版本：    V 2.01.01"));
  Label7->setWordWrap(true);
}

void MainForm::CreateStatusBar() {
  StatusBar1 = new QWidget(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  Fill(StatusBar1, QPalette::Window, kButtonFace);
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(StatusBar1);
    panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    panel->setTextFormat(Qt::PlainText);  // "&" shows as itself
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(2);
    statusPanels_[i] = panel;
  }
  // The date and time panels keep themselves current.
  clock_ = new QTimer(this);
  clock_->setInterval(1000);
  connect(clock_, &QTimer::timeout, this, &MainForm::UpdateClock);
  clock_->start();
  UpdateClock();
}

void MainForm::PlaceControls() {
  for (const ControlEntry& entry : MainFormControls()) {
    QWidget* control = Control(entry.name, entry.index);
    Q_ASSERT_X(control, "PlaceControls", entry.name);
    if (!control) continue;
    control->setGeometry(TwipsToPixels(entry.place));
    control->setFont(FontFor(entry.font));
  }
  for (int i = 0; i < 3; ++i) statusPanels_[i]->setGeometry(TwipsToPixels(kStatusPanels[i]));

  // The version reads "版本：" over "V 2.01.01" in its box. A face whose Latin
  // letters are wider than the design's (AR PL UMing's are) would push the
  // number onto a third line, out of sight, so its letters are narrowed.
  const QString number = QStringLiteral("V 2.01.01");
  const int needed = QFontMetrics(Label7->font()).horizontalAdvance(number);
  if (needed > Label7->width()) {
    QFont narrow = Label7->font();
    narrow.setStretch(100 * Label7->width() / needed);
    Label7->setFont(narrow);
  }
}

void MainForm::StackControls() {
  // Text boxes lying over a frame are drawn above it; Label6 beneath Frame2,
  // whose caption covers its lower edge; Text6 over the top of the status bar.
  Skysat_lon->raise();
  Text2->raise();
  Text1->raise();
  Label6->lower();
  Text6->raise();
}

void MainForm::SetTabOrder() {
  // Increasing tab index of the design. Tab enters an option group at its
  // selected option: see eventFilter().
  const QList<QWidget*> order = {
      Skysat_lon, Cacul,   Exit,      Command1,  Text2,        Text1,
      Command2,   Command3, Option1,  Option2,   N_Long[1],    S_Long[2],
      Latitude_Val, Longitude_Val, Option3, Option4, Text5, Text6};
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  for (QRadioButton* option : findChildren<QRadioButton*>()) option->installEventFilter(this);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  // Qt skips the rest of a group once in it, but enters at whichever option
  // comes first in the focus chain; move on to the selected one.
  auto* option = qobject_cast<QRadioButton*>(watched);
  if (option && event->type() == QEvent::FocusIn && !option->isChecked()) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
      const auto group =
          option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
      for (QRadioButton* selected : group) {
        if (selected->isChecked()) selected->setFocus(reason);
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainForm::DescribeControls() {
  setAccessibleDescription(QStringLiteral("計算碟型天線對準同步衛星的方位角與仰角"));
  for (const Spoken& spoken : kSpoken) {
    QWidget* control = Control(spoken.name, spoken.index);
    Q_ASSERT_X(control, "DescribeControls", spoken.name);
    if (!control) continue;
    // Labels and the status panels read out their own changing text.
    if (spoken.accessibleName) control->setAccessibleName(QString::fromUtf8(spoken.accessibleName));
    control->setAccessibleDescription(spoken.description ? QString::fromUtf8(spoken.description)
                                                         : control->toolTip());
  }
}

QWidget* MainForm::Control(const char* name, int index) const {
  for (QWidget* candidate : findChildren<QWidget*>(QLatin1String(name))) {
    if (candidate->property("index").toInt() == index) return candidate;
  }
  return nullptr;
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

// --- Handlers ----------------------------------------------------------------

void MainForm::Form_Load() {
  // 1. The window's size. Qt sizes the client area; the design's outer size
  //    of 4150 x 4900 twips is this client area inside a standard caption
  //    and border.
  setFixedSize(TwipsToPixels(kMainFormClientWidth), TwipsToPixels(kMainFormClientHeight));
  // 2. Results are read-only. Making a line edit read-only gives it the
  //    arrow cursor, so the hand goes on afterwards.
  Text2->setReadOnly(true);
  Text1->setReadOnly(true);
  const QCursor hand = HandCursor();
  Text2->setCursor(hand);
  Text1->setCursor(hand);
  // 3. Notice and contact lines.
  Text5->setText(kNoticeLine);
  Text6->setText(QStringLiteral("E_Mail:") + kContactAddress);
  // 4. First message.
  SetStatus(Utf8(text::kStatusLoaded));
  // 5. The default satellite; this fires Skysat_lon_Change.
  SatLonDefault = Fixed4::FromWhole(180);
  Skysat_lon->setText(QString::fromStdString(FormatFixed4(SatLonDefault)));
}

void MainForm::Skysat_lon_Change() { ClearResults(); }
void MainForm::Longitude_Val_Change() { ClearResults(); }
void MainForm::Latitude_Val_Change() { ClearResults(); }

void MainForm::Cacul_Click() { caculator(); }

void MainForm::caculator() {
  const QByteArray sat = Skysat_lon->text().toUtf8();
  const QByteArray lon = Longitude_Val->text().toUtf8();
  const QByteArray lat = Latitude_Val->text().toUtf8();
  const Display shown = CalculateDisplay(
      std::string_view(sat.constData(), static_cast<std::size_t>(sat.size())), Option4->isChecked(),
      std::string_view(lon.constData(), static_cast<std::size_t>(lon.size())), Option2->isChecked(),
      std::string_view(lat.constData(), static_cast<std::size_t>(lat.size())), S_Long[2]->isChecked());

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

void MainForm::Exit_Click() {
  // Ends the event loop at once: no window is sent a close event, so no
  // close handler runs; leaving main() destroys both windows.
  QCoreApplication::exit(0);
}

void MainForm::Command1_Click() {
  // One About window at a time; pressing About again brings it to the front.
  if (!about_) {
    about_ = new frmAbout(this);
    connect(about_, &QObject::destroyed, this, &MainForm::AboutClosed);
  }
  about_->show();
  about_->raise();
  about_->activateWindow();
}

// --- Lifetime ----------------------------------------------------------------

// Closing this window by its close box leaves the program running while the
// About window is open; it ends when the last of the two closes. (Exit ends
// it at once without coming here.)
void MainForm::closeEvent(QCloseEvent* event) {
  event->accept();
  if (!about_) QCoreApplication::exit(0);
}

void MainForm::AboutClosed() {
  if (!isVisible()) QCoreApplication::exit(0);
}

// --- Helpers -----------------------------------------------------------------

void MainForm::SetStatus(const QString& message) { statusPanels_[0]->setText(message); }

QString MainForm::statusMessage() const { return statusPanels_[0]->text(); }

frmAbout* MainForm::aboutWindow() const { return about_.data(); }

void MainForm::ClearResults() {
  Text2->setText(QString());
  Text1->setText(QString());
}

void MainForm::UpdateClock() {
  const QLocale locale = QLocale::system();
  statusPanels_[1]->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
  statusPanels_[2]->setText(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
}

}  // namespace dishaim::ui
