#include "skywindow.h"

#include <QAccessible>
#include <QAction>
#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "chartview.h"
#include "colours.h"
#include "fonts.h"
#include "horizontable.h"
#include "placesearch.h"
#include "satellitesearch.h"
#include "skyaccessible.h"
#include "skywords.h"

namespace dishaim::sky {

namespace {

// Settings keys.
const QString kLonText = QStringLiteral("site/longitude");
const QString kLonWest = QStringLiteral("site/west");
const QString kLatText = QStringLiteral("site/latitude");
const QString kLatNorth = QStringLiteral("site/north");
const QString kPlace = QStringLiteral("site/place");
const QString kToday = QStringLiteral("date/today");
const QString kDate = QStringLiteral("date/day");
// One horizon a site had before each site had its own: taken over by the
// first site shown.
const QString kMask = QStringLiteral("horizon/heights");
const QString kMotor = QStringLiteral("motor/enabled");
const QString kMotorLimit = QStringLiteral("motor/limit");
const QString kDish = QStringLiteral("sun/dish");
const QString kFrequency = QStringLiteral("sun/frequency");
const QString kList = QStringLiteral("catalogue/list");

// How long typing in a site box pauses before the chart is drawn for the
// site typed, ms: placing the names takes longer than a keystroke's gap,
// and the sites half typed (1E, 12E, …) are not wanted anyway. Enter, or
// leaving the box, draws it at once.
constexpr int kTypingPauseMs = 250;

// The days the date box takes.
const QDate kFirstDay(1900, 1, 1), kLastDay(2100, 12, 31);

// The dish and band the sun outages are for: metres and GHz.
constexpr double kMinDish = 0.3, kMaxDish = 10;
constexpr double kMinFrequency = 1, kMaxFrequency = 40;

// A motor's travel either way, degrees: the spin box's range.
constexpr int kMinMotorLimit = 10;
constexpr int kMaxMotorLimit = 90;

// The value a column sorts by.
constexpr int kSortRole = Qt::UserRole + 2;

// A site's horizon's key: its longitude (East, within 180) and latitude to
// 0.01 degree, so that one place typed two ways keeps one horizon.
QString MaskKey(double lonEast, double lat) {
  const auto hundredths = [](double value) {
    const double rounded = std::round(value * 100) / 100;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
  };
  return QStringLiteral("horizon/%1,%2").arg(hundredths(lonEast), hundredths(lat));
}

QStandardItem* Cell(const QString& text, const QVariant& sortKey, int satellite) {
  auto* item = new QStandardItem(text);
  item->setEditable(false);
  item->setData(sortKey, kSortRole);
  item->setData(satellite, SkyWindow::kSatelliteRole);
  return item;
}

}  // namespace

SkyWindow::SkyWindow(QSettings* settings, Catalogue catalogue, QWidget* parent)
    : SkyWindow(settings, std::move(catalogue),
                QString::fromUtf8(kDefaultCatalogueDir.data(), static_cast<qsizetype>(kDefaultCatalogueDir.size())),
                parent) {}

SkyWindow::SkyWindow(QSettings* settings, Catalogue catalogue, const QString& catalogueFolder, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      tables_(std::move(catalogue)),
      catalogue_folder_(catalogueFolder) {
  setObjectName(QStringLiteral("SkyWindow"));
  setWindowTitle(QStringLiteral("衛星天空圖"));
  setWindowIcon(QIcon(QStringLiteral(":/dishaim/icon.png")));
  setFont(dishaim::ui::FontFor(dishaim::ui::kDefaultDialogFont));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, dishaim::ui::kButtonFace);
  palette.setColor(QPalette::Button, dishaim::ui::kButtonFace);
  setPalette(palette);
  setAutoFillBackground(true);
  InstallSkyAccessibility();

  // Made in the order they are read, which is the order Tab visits them.
  CreateSiteRow();
  CreateMotorRow();
  CreateChart();
  CreateSatelliteRow();
  CreateTable();
  CreateSelectionPanel();
  LayOut();
  RestoreSettings();
  ConnectHandlers();
  Rebuild();
}

SkyWindow::~SkyWindow() {
  // Typed, and closed before the pause: still remembered.
  if (typing_->isActive()) SaveSite();
  // The boxes go after this window's members, and a box with focus tells
  // of being left as it goes.
  for (QLineEdit* box : {lon_, lat_}) disconnect(box, nullptr, this, nullptr);
}

// --- Building the window -------------------------------------------------------

void SkyWindow::CreateSiteRow() {
  places_ = new PlaceSearch(this);
  lon_ = new QLineEdit(this);
  lon_->setObjectName(QStringLiteral("longitude"));
  lon_->setAccessibleName(QStringLiteral("天線經度"));
  lon_->setToolTip(QStringLiteral("輸入天線位置經度。"));
  east_ = new QRadioButton(QStringLiteral("東經"), this);
  west_ = new QRadioButton(QStringLiteral("西經"), this);
  auto* lonSide = new QButtonGroup(this);
  lonSide->addButton(east_);
  lonSide->addButton(west_);
  lat_ = new QLineEdit(this);
  lat_->setObjectName(QStringLiteral("latitude"));
  lat_->setAccessibleName(QStringLiteral("天線緯度"));
  lat_->setToolTip(QStringLiteral("輸入天線位置緯度。"));
  north_ = new QRadioButton(QStringLiteral("北緯"), this);
  south_ = new QRadioButton(QStringLiteral("南緯"), this);
  auto* latSide = new QButtonGroup(this);
  latSide->addButton(north_);
  latSide->addButton(south_);
  today_ = new QCheckBox(QStringLiteral("今天"), this);
  today_->setObjectName(QStringLiteral("today"));
  date_ = new QDateEdit(QDate::currentDate(), this);
  date_->setObjectName(QStringLiteral("date"));
  date_->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  date_->setCalendarPopup(true);
  // Beyond these the magnetic model's declination means nothing.
  date_->setDateRange(kFirstDay, kLastDay);
  // Whole at any window size; the coordinate boxes give way instead.
  date_->setMinimumWidth(date_->sizeHint().width());
  date_->setAccessibleName(QStringLiteral("磁偏角的日期"));
  typing_ = new QTimer(this);
  typing_->setSingleShot(true);
  typing_->setInterval(kTypingPauseMs);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("message"));
  message_->setWordWrap(true);
  // Two lines kept for it always, so that a message never pushes the chart
  // down; the whole text is in the tooltip.
  message_->setFixedHeight(2 * message_->fontMetrics().lineSpacing() + 2);
  message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette red = message_->palette();
  red.setColor(QPalette::WindowText, QColor(160, 0, 0));
  message_->setPalette(red);
}

void SkyWindow::CreateMotorRow() {
  motor_ = new QCheckBox(QStringLiteral("馬達天線"), this);
  motor_->setObjectName(QStringLiteral("motor"));
  motor_->setToolTip(QStringLiteral("天線裝在極軸馬達（DiSEqC 1.2 / USALS）上"));
  limit_ = new QSpinBox(this);
  limit_->setObjectName(QStringLiteral("motorLimit"));
  limit_->setRange(kMinMotorLimit, kMaxMotorLimit);
  limit_->setPrefix(QStringLiteral("±"));
  limit_->setSuffix(QStringLiteral("°"));
  limit_->setAccessibleName(QStringLiteral("馬達轉動範圍"));
  limit_->setToolTip(QStringLiteral("馬達從正中往東、往西各能轉多少度"));
  mount_ = new QLabel(this);
  mount_->setObjectName(QStringLiteral("mount"));
  mount_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  dish_ = new QDoubleSpinBox(this);
  dish_->setObjectName(QStringLiteral("dish"));
  dish_->setRange(kMinDish, kMaxDish);
  dish_->setDecimals(2);
  dish_->setSingleStep(0.1);
  dish_->setSuffix(QStringLiteral(" m"));
  dish_->setAccessibleName(QStringLiteral("天線直徑"));
  dish_->setToolTip(QStringLiteral("天線直徑：日凌的時間依天線大小而定"));
  frequency_ = new QDoubleSpinBox(this);
  frequency_->setObjectName(QStringLiteral("frequency"));
  frequency_->setRange(kMinFrequency, kMaxFrequency);
  frequency_->setDecimals(2);
  frequency_->setSuffix(QStringLiteral(" GHz"));
  frequency_->setAccessibleName(QStringLiteral("接收頻率"));
  frequency_->setToolTip(QStringLiteral("接收頻率：Ku 頻段約 12.5 GHz，C 頻段約 3.95 GHz"));
}

QString SkyWindow::PlacingFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/placed-names");
}

void SkyWindow::CreateChart() {
  view_ = new ChartView(&chart_, &mask_, this);
  view_->setPlacingFolder(PlacingFolder());
  numbers_ = new QPushButton(QStringLiteral("遮蔽物數值(&N)…"), this);
  numbers_->setObjectName(QStringLiteral("horizonNumbers"));
  numbers_->setToolTip(QStringLiteral("以方位角範圍與高度讀出或輸入遮蔽物，例如用指北針與測斜儀量得的屋頂"));
  undo_ = new QPushButton(QStringLiteral("復原遮蔽(&U)"), this);
  undo_->setObjectName(QStringLiteral("undo"));
  undo_->setToolTip(QStringLiteral("復原上一次畫的遮蔽物 (Ctrl+Z)"));
  clear_ = new QPushButton(QStringLiteral("清除遮蔽(&C)"), this);
  clear_->setObjectName(QStringLiteral("clear"));
  clear_->setToolTip(QStringLiteral("清除畫好的遮蔽物"));
}

void SkyWindow::CreateTable() {
  model_ = new QStandardItemModel(0, kColumns, this);
  model_->setHorizontalHeaderLabels({QStringLiteral("衛星"), QStringLiteral("經度"),
                                     QStringLiteral("方位角"), QStringLiteral("仰角"),
                                     QStringLiteral("極化角"), QStringLiteral("磁方位角"),
                                     QStringLiteral("距離 km"), QStringLiteral("頻段與極化"),
                                     QStringLiteral("狀態")});
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(model_);
  sorted_->setSortRole(kSortRole);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("satellites"));
  table_->setAccessibleName(QStringLiteral("看得到的衛星"));
  table_->setModel(sorted_);
  table_->setSortingEnabled(true);
  table_->sortByColumn(-1, Qt::AscendingOrder);  // sky order until a header is clicked
  // A third click on a header goes back to the sky order.
  table_->horizontalHeader()->setSortIndicatorClearable(true);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the table; the arrows move inside it.
  table_->setTabKeyNavigation(false);
  table_->installEventFilter(this);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  // Even at the window's smallest, a useful handful of rows.
  constexpr int kLeastRows = 6;
  table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                           kLeastRows * table_->verticalHeader()->defaultSectionSize() + 2 * table_->frameWidth() +
                           table_->horizontalScrollBar()->sizeHint().height());
  // Widths from the widest text each column can hold: measuring every cell
  // on every change would cost more than the rest of the window.
  const QFontMetrics metrics(table_->font());
  const QString widest[kColumns] = {
      QStringLiteral("AsiaSat 6/Thaicom 7"), QStringLiteral("180.0000W"), QStringLiteral("360.0000"),
      QStringLiteral("90.0000"), QStringLiteral("+90.00"), QStringLiteral("360.00"),
      QStringLiteral("41000.0"), QStringLiteral("C(H,V) Ku(H,V) Ka(L,R)"), QStringLiteral("被遮蔽")};
  for (int c = 0; c < kColumns; ++c) {
    const QString header = model_->headerData(c, Qt::Horizontal).toString();
    table_->setColumnWidth(c, std::max(metrics.horizontalAdvance(widest[c]), metrics.horizontalAdvance(header) + 16) + 12);
  }
}

// The names: as wide as the longest of the satellites shown, never cut;
// with every reading of the list.
void SkyWindow::FitNameColumn() {
  const QFontMetrics metrics(table_->font());
  int width = table_->columnWidth(kName) - 12;
  for (const Satellite& s : Satellites()) {
    width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(s.name)));
  }
  table_->setColumnWidth(kName, width + 12);
}

// A satellite by name, and the list the satellites come from.
void SkyWindow::CreateSatelliteRow() {
  search_ = new SatelliteSearch(this);
  list_ = new QToolButton(this);
  list_->setObjectName(QStringLiteral("satelliteList"));
  list_->setText(QStringLiteral("衛星清單(&L)"));
  list_->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(list_);
  QAction* choose = menu->addAction(QStringLiteral("加入自己的衛星清單(&A)…"), this, &SkyWindow::List_Choose);
  choose->setObjectName(QStringLiteral("chooseList"));
  drop_list_ = menu->addAction(QStringLiteral("只用頻道表，不用自己的清單(&D)"), this, &SkyWindow::List_Drop);
  drop_list_->setObjectName(QStringLiteral("dropList"));
  list_->setMenu(menu);
}

void SkyWindow::CreateSelectionPanel() {
  details_ = new QLabel(this);
  details_->setObjectName(QStringLiteral("details"));
  details_->setTextFormat(Qt::PlainText);
  details_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  details_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Reachable by Tab, so that its text can be selected and read out.
  details_->setFocusPolicy(Qt::StrongFocus);
  // A width of its own, whatever it says: a longer line wraps instead of
  // widening the panel and moving the chart's edge and the mask buttons.
  details_->setWordWrap(true);
  details_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  details_->setMinimumWidth(details_->fontMetrics().horizontalAdvance(QStringLiteral("影子對準 這天太陽在白天到不了這個方位")) + 8);
  lnb_ = new LnbView(this);
}

void SkyWindow::LayOut() {
  auto* site = new QHBoxLayout;
  site->addWidget(places_);
  site->addSpacing(12);
  site->addWidget(new QLabel(QStringLiteral("經度"), this));
  site->addWidget(lon_);
  site->addWidget(east_);
  site->addWidget(west_);
  site->addSpacing(12);
  site->addWidget(new QLabel(QStringLiteral("緯度"), this));
  site->addWidget(lat_);
  site->addWidget(north_);
  site->addWidget(south_);
  site->addSpacing(12);
  site->addWidget(new QLabel(QStringLiteral("日期"), this));
  site->addWidget(today_);
  site->addWidget(date_);
  site->addStretch();

  // Always there, so that turning the motor on or off moves nothing.
  auto* motor = new QHBoxLayout;
  motor->addWidget(motor_);
  motor->addWidget(new QLabel(QStringLiteral("轉動範圍"), this));
  motor->addWidget(limit_);
  motor->addSpacing(12);
  motor->addWidget(mount_, 1);
  motor->addWidget(new QLabel(QStringLiteral("日凌：天線"), this));
  motor->addWidget(dish_);
  motor->addWidget(frequency_);

  auto* maskButtons = new QHBoxLayout;
  // The hint wraps in a narrow window rather than widen its least size.
  auto* hint = new QLabel(QStringLiteral("在圖上拖曳滑鼠，畫出擋住天空的遮蔽物。"), this);
  hint->setWordWrap(true);
  maskButtons->addWidget(hint, 1);
  maskButtons->addWidget(numbers_);
  maskButtons->addWidget(undo_);
  maskButtons->addWidget(clear_);

  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(view_, 1);
  leftLayout->addLayout(maskButtons);

  auto* selection = new QGroupBox(QStringLiteral("選取的衛星"), this);
  auto* selectionLayout = new QHBoxLayout(selection);
  selectionLayout->addWidget(details_, 1);
  selectionLayout->addWidget(lnb_);

  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* find = new QHBoxLayout;
  find->addWidget(search_, 1);
  find->addWidget(list_, 0, Qt::AlignTop);
  rightLayout->addLayout(find);
  rightLayout->addWidget(table_, 1);
  rightLayout->addWidget(selection);

  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(left);
  split->addWidget(right);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  split->handle(1)->setAccessibleName(QStringLiteral("天空圖與衛星表的分界"));
  split->handle(1)->setAccessibleDescription(QStringLiteral("左右拖曳以改變天空圖與衛星表的寬度"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(site);
  layout->addLayout(motor);
  layout->addWidget(message_);
  layout->addWidget(split, 1);
  // What the rest of the window takes round the chart at its first size:
  // the table and its panel beside it, the site's rows above, the mask's
  // buttons below.
  constexpr QSize kAroundChart{406, 138};
  resize(kFirstChartSize + kAroundChart);
}

void SkyWindow::ConnectHandlers() {
  connect(lon_, &QLineEdit::textChanged, this, &SkyWindow::Site_Change);
  connect(lat_, &QLineEdit::textChanged, this, &SkyWindow::Site_Change);
  for (QRadioButton* side : {east_, west_, north_, south_}) {
    connect(side, &QRadioButton::toggled, this, &SkyWindow::Site_Change);
  }
  // Typed by hand, the site is no longer the place chosen by name.
  connect(places_, &PlaceSearch::placeChosen, this, &SkyWindow::Place_Choose);
  for (QLineEdit* box : {lon_, lat_}) {
    connect(box, &QLineEdit::textEdited, this, &SkyWindow::Site_Type);
    connect(box, &QLineEdit::editingFinished, this, &SkyWindow::Site_Finish);
  }
  connect(typing_, &QTimer::timeout, this, &SkyWindow::Site_Change);
  for (QRadioButton* side : {east_, west_, north_, south_}) {
    connect(side, &QRadioButton::clicked, this, &SkyWindow::Site_Edit);
  }
  connect(today_, &QCheckBox::toggled, this, &SkyWindow::Today_Toggle);
  connect(date_, &QDateEdit::dateChanged, this, &SkyWindow::Date_Change);
  connect(motor_, &QCheckBox::toggled, this, &SkyWindow::Motor_Change);
  connect(limit_, &QSpinBox::valueChanged, this, &SkyWindow::Motor_Change);
  connect(dish_, &QDoubleSpinBox::valueChanged, this, &SkyWindow::Dish_Change);
  connect(frequency_, &QDoubleSpinBox::valueChanged, this, &SkyWindow::Dish_Change);
  connect(view_, &ChartView::maskEdited, this, &SkyWindow::Mask_Change);
  connect(view_, &ChartView::strokeFinished, this, &SkyWindow::Stroke_Finish);
  connect(view_, &ChartView::satelliteClicked, this, &SkyWindow::Select);
  connect(search_, &SatelliteSearch::nameEntered, this, &SkyWindow::Satellite_Find);
  connect(undo_, &QPushButton::clicked, this, &SkyWindow::Undo_Click);
  connect(clear_, &QPushButton::clicked, this, &SkyWindow::ClearMask_Click);
  connect(numbers_, &QPushButton::clicked, this, &SkyWindow::MaskNumbers_Click);
  auto* undoKey = new QShortcut(QKeySequence::Undo, this);
  connect(undoKey, &QShortcut::activated, this, &SkyWindow::Undo_Click);
  // A text box claims Ctrl+Z even with nothing of its own to undo.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->installEventFilter(this);
  for (QAbstractSpinBox* box : findChildren<QAbstractSpinBox*>()) box->installEventFilter(this);
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &SkyWindow::TableSelection_Change);
}

void SkyWindow::RestoreSettings() {
  // First run: a dish in Taipei.
  restoring_ = true;
  lon_->setText(settings_->value(kLonText, QStringLiteral("121.5")).toString());
  (settings_->value(kLonWest, false).toBool() ? west_ : east_)->setChecked(true);
  lat_->setText(settings_->value(kLatText, QStringLiteral("25.05")).toString());
  (settings_->value(kLatNorth, true).toBool() ? north_ : south_)->setChecked(true);
  places_->ShowPlace(settings_->value(kPlace).toString());
  today_->setChecked(settings_->value(kToday, true).toBool());
  const QDate day = QDate::fromString(settings_->value(kDate).toString(), Qt::ISODate);
  chosen_day_ = day.isValid() ? std::clamp(day, kFirstDay, kLastDay) : QDate::currentDate();
  ShowDay();
  motor_->setChecked(settings_->value(kMotor, false).toBool());
  bool limitRead = false;
  const int limit = settings_->value(kMotorLimit).toInt(&limitRead);
  limit_->setValue(limitRead ? std::clamp(limit, kMinMotorLimit, kMaxMotorLimit)
                             : static_cast<int>(kDefaultMotorLimitDeg));
  limit_->setEnabled(motor_->isChecked());
  const auto remembered = [this](const QString& key, double fallback, double low, double high) {
    bool read = false;
    const double value = settings_->value(key).toDouble(&read);
    return read && value >= low && value <= high ? value : fallback;
  };
  dish_->setValue(remembered(kDish, kDefaultDishMetres, kMinDish, kMaxDish));
  frequency_->setValue(remembered(kFrequency, kDefaultFrequencyGhz, kMinFrequency, kMaxFrequency));
  ReadList(settings_->value(kList).toString());
  restoring_ = false;
}

// --- Handlers --------------------------------------------------------------------

void SkyWindow::Site_Change() {
  if (restoring_) return;
  // A keystroke: its textEdited came first.
  if (typed_) {
    typed_ = false;
    typing_->start();
    return;
  }
  typing_->stop();
  SaveSite();
  Rebuild();
}

void SkyWindow::Site_Type() {
  typed_ = true;
  Site_Edit();
}

void SkyWindow::Site_Finish() {
  if (typing_->isActive()) Site_Change();
}

// A place chosen by name: its coordinates into the fields, which stay
// editable, as a magnitude and a side; one rebuild for the four changes.
void SkyWindow::Place_Choose(const QString& lonText, const QString& latText, const QString& name) {
  const auto magnitude = [](const QString& text) { return text.startsWith(u'-') ? text.mid(1) : text; };
  restoring_ = true;
  lon_->setText(magnitude(lonText));
  (lonText.startsWith(u'-') ? west_ : east_)->setChecked(true);
  lat_->setText(magnitude(latText));
  (latText.startsWith(u'-') ? south_ : north_)->setChecked(true);
  restoring_ = false;
  settings_->setValue(kPlace, name);
  Site_Change();
}

void SkyWindow::Today_Toggle() {
  ShowDay();
  Site_Change();
}

void SkyWindow::Date_Change() {
  chosen_day_ = date_->date();
  Site_Change();
}

// The greyed box under 今天 shows today; else the day last chosen.
void SkyWindow::ShowDay() {
  const QSignalBlocker quiet(date_);
  date_->setDate(today_->isChecked() ? QDate::currentDate() : chosen_day_);
  date_->setEnabled(!today_->isChecked());
}

void SkyWindow::Site_Edit() {
  places_->Forget();
  settings_->remove(kPlace);
}

void SkyWindow::Motor_Change() {
  if (restoring_) return;
  limit_->setEnabled(motor_->isChecked());
  settings_->setValue(kMotor, motor_->isChecked());
  settings_->setValue(kMotorLimit, limit_->value());
  Rebuild();
}

void SkyWindow::Dish_Change() {
  if (restoring_) return;
  settings_->setValue(kDish, dish_->value());
  settings_->setValue(kFrequency, frequency_->value());
  ShowSelection();
}

void SkyWindow::Mask_Change() {
  ApplyMask(chart_, mask_);
  UpdateMaskButtons();
  // Only the state column follows the horizon.
  for (int row = 0; row < model_->rowCount(); ++row) {
    QStandardItem* state = model_->item(row, kState);
    const bool hidden = chart_.satellites[state->data(kSatelliteRole).toInt()].hidden;
    state->setText(hidden ? QStringLiteral("被遮蔽") : QStringLiteral("看得到"));
    state->setData(hidden, kSortRole);
  }
  ShowSelection();
}

void SkyWindow::UpdateMaskButtons() {
  undo_->setEnabled(mask_.CanUndo());
  clear_->setEnabled(!mask_.IsEmpty());
  // A horizon belongs to a site: none to show or type without one.
  numbers_->setEnabled(!mask_key_.isEmpty());
}

void SkyWindow::Stroke_Finish() { SaveMask(); }

void SkyWindow::Undo_Click() {
  if (!mask_.Undo()) return;
  Mask_Change();
  SaveMask();
  view_->update();
}

void SkyWindow::ClearMask_Click() {
  if (mask_.IsEmpty()) return;
  mask_.Clear();
  Mask_Change();
  SaveMask();
  view_->update();
}

// The horizon as rows of numbers; typed rows replace it as one step that
// 復原遮蔽 undoes, and an untouched table leaves it as drawn.
void SkyWindow::MaskNumbers_Click() {
  HorizonTable numbers(mask_.Runs(), this);
  if (numbers.exec() != QDialog::Accepted || !numbers.edited()) return;
  if (!mask_.SetRuns(numbers.runs())) return;
  Mask_Change();
  SaveMask();
  view_->update();
}

void SkyWindow::TableSelection_Change() {
  const QModelIndexList rows = table_->selectionModel()->selectedRows();
  Select(rows.isEmpty() ? -1 : rows.front().data(kSatelliteRole).toInt());
}

void SkyWindow::List_Choose() {
  const QString start = list_file_.isEmpty() ? QString() : QFileInfo(list_file_).absolutePath();
  const QString file = QFileDialog::getOpenFileName(
      this, QStringLiteral("選擇衛星清單"), start,
      QStringLiteral("衛星清單 (*.xml *.csv *.tsv *.txt);;所有檔案 (*)"));
  if (!file.isEmpty()) UseList(file);
}

void SkyWindow::List_Drop() { UseList(QString()); }

// A satellite by name, as dishaim-cli --sat finds it: the first of that
// name in sight is selected.
void SkyWindow::Satellite_Find(const QString& typed) {
  const std::string name = typed.toStdString();
  const std::vector<const Satellite*> found = FindSatellites(Satellites(), name);
  const auto named = [](const Satellite& s) {
    return QString::fromStdString(s.name) + u' ' + QString::fromStdString(FormatLongitude(s.lon));
  };
  QStringList all;
  for (const Satellite* s : found) all << named(*s);
  if (found.empty()) {
    QStringList close;
    for (const Satellite* s : CloseNames(Satellites(), name)) close << named(*s);
    search_->Say(QStringLiteral("找不到「%1」").arg(typed.trimmed()),
                 close.isEmpty() ? QString() : QStringLiteral("是不是：%1").arg(close.join(QStringLiteral("、"))));
    return;
  }
  for (const Satellite* s : found) {
    const QString satName = QString::fromStdString(s->name);
    for (int i = 0; i < static_cast<int>(chart_.satellites.size()); ++i) {
      if (chart_.satellites[i].lon == s->lon && chart_.satellites[i].name == satName) {
        const std::string former = FormerNameTyped(*s, name);
        Select(i);
        search_->Say(named(*s) + (former.empty() ? QString() : QStringLiteral("（原 %1）").arg(QString::fromStdString(former))),
                     all.join(QStringLiteral("、")));
        return;
      }
    }
  }
  search_->Say(QStringLiteral("%1 從這裡看不到").arg(all.join(QStringLiteral("、"))));
}

// With no row selected, the first arrow selects the row it stands on (the
// first one, which the table makes current on focus) instead of moving past it.
bool SkyWindow::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl+Z in a text box with no typing to undo goes to the horizon.
  if (event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit && watched->isWidgetType()) edit = static_cast<QWidget*>(watched)->findChild<QLineEdit*>();
    if (edit && !edit->isUndoAvailable()) {
      event->ignore();
      return true;
    }
  }
  if (watched == table_ && event->type() == QEvent::KeyPress && sorted_->rowCount() > 0 &&
      !table_->selectionModel()->hasSelection()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      const QModelIndex current = table_->currentIndex();
      table_->selectRow(current.isValid() ? current.row() : 0);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- Helpers ---------------------------------------------------------------------

void SkyWindow::Select(int satellite) {
  if (satellite >= static_cast<int>(chart_.satellites.size())) satellite = -1;
  if (satellite == selected_) return;
  selected_ = satellite;
  view_->setSelected(satellite);
  if (satellite >= 0) {
    QAccessibleEvent chosen(view_, QAccessible::Selection);
    chosen.setChild(PlaceOf(chart_, satellite));
    QAccessible::updateAccessibility(&chosen);
  }
  // The same row in the table, wherever sorting has put it.
  for (int row = 0; row < sorted_->rowCount(); ++row) {
    const QModelIndex index = sorted_->index(row, 0);
    if (index.data(kSatelliteRole).toInt() == satellite) {
      if (!table_->selectionModel()->isRowSelected(row, {})) {
        table_->selectRow(row);
        table_->scrollTo(index);
      }
      break;
    }
  }
  if (satellite < 0) table_->clearSelection();
  ShowSelection();
}

QString SkyWindow::message() const { return message_->text(); }

void SkyWindow::UseList(const QString& file) {
  if (file.isEmpty()) {
    settings_->remove(kList);
  } else {
    settings_->setValue(kList, file);
  }
  ReadList(file);
  Rebuild();
}

// The catalogue with the list over it; a list that cannot be read leaves
// the catalogue alone and says why, and stays remembered (a stick that is
// not plugged in today may be tomorrow).
void SkyWindow::ReadList(const QString& file) {
  list_file_ = file;
  list_note_.clear();
  with_list_.reset();
  if (!file.isEmpty()) {
    Catalogue list = LoadCatalogue(file.toStdString());
    for (const std::string& warning : list.warnings) qWarning("dishaim-sky: catalogue: %s", warning.c_str());
    if (list.status == CatalogueStatus::kRead) {
      if (!list.warnings.empty()) {
        list_note_ = QStringLiteral("衛星清單 %1 有 %2 處讀不懂，已略過。").arg(file).arg(list.warnings.size());
      }
      std::vector<Catalogue> parts;
      parts.push_back(tables_);
      parts.push_back(std::move(list));
      with_list_ = CombineCatalogues(std::move(parts));
    } else {
      list_note_ = (list.status == CatalogueStatus::kMissing
                        ? QStringLiteral("找不到衛星清單 %1，")
                        : QStringLiteral("衛星清單 %1 裡沒有一顆讀得懂的衛星，"))
                       .arg(file) +
                   QStringLiteral("只用頻道表。");
    }
  }
  drop_list_->setEnabled(!file.isEmpty());
  list_->setToolTip(file.isEmpty() ? QStringLiteral("衛星來自 %1 的頻道表").arg(catalogue_folder_)
                                   : QStringLiteral("衛星來自 %1 的頻道表，再加上 %2（同一位置以清單為準）")
                                         .arg(catalogue_folder_, file));
  search_->Offer(Satellites());
  FitNameColumn();
}

const std::vector<Satellite>& SkyWindow::Satellites() const {
  return with_list_ ? with_list_->satellites : tables_.satellites;
}

void SkyWindow::Rebuild() {
  SiteInput site;
  site.lon_text = lon_->text();
  site.lon_west = west_->isChecked();
  site.lat_text = lat_->text();
  site.lat_north = north_->isChecked();
  site.date = today_->isChecked() ? QDate::currentDate() : date_->date();
  const SiteReading reading = ReadSiteInput(site);
  // Keep the selected satellite selected when only the figures change.
  const QString selectedName =
      selected_ >= 0 ? chart_.satellites[selected_].name + chart_.satellites[selected_].longitude : QString();
  const std::optional<double> motorLimit =
      motor_->isChecked() ? std::optional<double>(limit_->value()) : std::nullopt;
  chart_ = BuildChart(reading, DayOf(site.date), Satellites(), mask_, motorLimit);
  // Each site its own horizon; a site that gives no chart changes none.
  if (chart_.problem == ChartProblem::kNone) {
    const QString key = MaskKey(chart_.site_lon_east, chart_.site_lat);
    if (key != mask_key_) {
      LoadMaskFor(key);
      ApplyMask(chart_, mask_);
    }
  }
  QStringList notes;
  if (chart_.problem != ChartProblem::kNone) notes << ProblemText(chart_);
  if (!mask_note_.isEmpty()) notes << mask_note_;
  // About the folder actually read; the package hint only for Debian's own.
  const bool debians = catalogue_folder_.toStdString() == kDefaultCatalogueDir;
  if (tables_.status == CatalogueStatus::kMissing) {
    notes << QStringLiteral("找不到衛星目錄 %1%2").arg(
        catalogue_folder_, debians ? QStringLiteral("：請安裝 dtv-scan-tables 套件。") : QStringLiteral("。"));
  } else if (tables_.status == CatalogueStatus::kNoUsableTable) {
    notes << QStringLiteral("衛星目錄 %1 裡沒有一個讀得懂的頻道表。").arg(catalogue_folder_);
  }
  if (!list_note_.isEmpty()) notes << list_note_;
  if (chart_.problem == ChartProblem::kNone && chart_.extrapolated) {
    notes << QStringLiteral("這個日期超出 WMM2025 磁場模型的 2025 至 2029 年，磁偏角為推算值。");
  }
  for (const SkySatellite& s : chart_.unshown) {
    notes << QStringLiteral("%1 %2 在正南（北）方，但緯度太接近 0，角度無法計算。").arg(s.name, s.longitude);
  }
  const QString said = notes.join(QLatin1Char(' '));
  if (said != message_->text()) {
    message_->setText(said);
    message_->setToolTip(said);
    AnnounceMessage(message_);
  }
  selected_ = -1;
  view_->setSelected(-1);
  // BuildChart has applied the horizon, and the table takes it from there.
  FillTable();
  UpdateMaskButtons();
  ShowMount();
  for (int i = 0; i < static_cast<int>(chart_.satellites.size()); ++i) {
    if (chart_.satellites[i].name + chart_.satellites[i].longitude == selectedName) Select(i);
  }
  if (selected_ < 0) ShowSelection();
  view_->chartChanged();
  // The chart's places are others now.
  QAccessibleEvent reorder(view_, QAccessible::ObjectReorder);
  QAccessible::updateAccessibility(&reorder);
}

void SkyWindow::FillTable() {
  const int keep = selected_;
  const QSignalBlocker quiet(table_->selectionModel());
  model_->removeRows(0, model_->rowCount());
  for (int i = 0; i < static_cast<int>(chart_.satellites.size()); ++i) {
    const SkySatellite& s = chart_.satellites[i];
    QList<QStandardItem*> row(kColumns);
    row[kName] = Cell(s.name, s.name.toLower(), i);
    if (!s.former.isEmpty()) row[kName]->setToolTip(QStringLiteral("舊名：%1").arg(s.former));
    // Across the sky from west to east (177W after 72E from Taipei), as the chart runs.
    row[kLongitude] = Cell(s.longitude, i, i);
    row[kAzimuth] = Cell(s.azimuth_text, static_cast<double>(s.azimuth), i);
    row[kElevation] = Cell(s.elevation_text, s.elevation, i);
    row[kSkew] = Cell(s.circular && !s.linear ? QStringLiteral("圓極化") : SignedText(s.skew), s.skew, i);
    row[kBearing] = Cell(FixedText(s.bearing, 2), s.bearing, i);
    row[kRange] = Cell(FixedText(s.range_km, 1), s.range_km, i);
    row[kBands] = Cell(s.bands, s.bands, i);
    row[kState] = Cell(s.hidden ? QStringLiteral("被遮蔽") : QStringLiteral("看得到"), s.hidden, i);
    model_->appendRow(row);
  }
  for (int row = 0; keep >= 0 && row < sorted_->rowCount(); ++row) {
    if (sorted_->index(row, 0).data(kSatelliteRole).toInt() == keep) table_->selectRow(row);
  }
}

void SkyWindow::ShowSelection() {
  if (selected_ < 0) {
    details_->setText(QStringLiteral("在圖上或表中選一顆衛星。"));
    details_->setToolTip(QString());
    lnb_->setSkew(std::nan(""));
    return;
  }
  const SkySatellite& s = chart_.satellites[selected_];
  QString motor = QStringLiteral("\n馬達角 %1").arg(QString::fromStdString(FormatMotorAngle(s.motor_angle)));
  if (s.diseqc) motor += QStringLiteral("\nDiSEqC %1").arg(QString::fromStdString(FormatDiseqc(*s.diseqc)));
  if (chart_.motor_limit) {
    motor += std::fabs(s.motor_angle) <= *chart_.motor_limit
                 ? QStringLiteral("\n追蹤誤差 %1").arg(FixedText(s.mount_miss, 2))
                 : QStringLiteral("\n超出馬達轉動範圍");
  }
  const QString former = s.former.isEmpty() ? QString() : QStringLiteral("\n舊名 %1").arg(s.former);
  details_->setText(QStringLiteral("%1  %2\n方位角 %3\n仰角 %4\n磁方位角 %5\n極化角 %6\n距離 %7 km\n頻段 %8%9")
                        .arg(s.name, s.longitude, s.azimuth_text, s.elevation_text,
                             FixedText(s.bearing, 2), SkewWords(s),
                             FixedText(s.range_km, 1),
                             s.bands.isEmpty() ? QStringLiteral("不詳") : s.bands)
                        .arg(former + motor + (s.hidden ? QStringLiteral("\n被遮蔽物擋住") : QString()) +
                             SunText()));
  if (s.circular && !s.linear) {
    lnb_->setCircular();
  } else {
    lnb_->setSkew(s.skew);
  }
}

// The selected satellite's sun outages this year, a line for each run of
// days with the earliest start and latest end, and the chart day's shadow
// moment.
QString SkyWindow::SunText() {
  const SkySatellite& s = chart_.satellites[selected_];
  const double threshold = OutageThresholdDeg(dish_->value(), frequency_->value());
  const SunKey key{s.lon.count, chart_.site_lon_east, chart_.site_lat, chart_.day_from, threshold};
  if (sun_key_ != key) {
    sun_ = SunFor(chart_, s, threshold);
    sun_key_ = key;
  }
  const auto local = [](double utc) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::floor(utc + 0.5)));
  };
  QString text = QStringLiteral("\n日凌 (%1°)").arg(FixedText(threshold, 2));
  if (sun_.outages.empty()) text += QStringLiteral(" 今年沒有");
  for (std::size_t first = 0; first < sun_.outages.size();) {
    std::size_t last = first;
    while (last + 1 < sun_.outages.size() &&
           local(sun_.outages[last].peak).date().daysTo(local(sun_.outages[last + 1].peak).date()) == 1) {
      ++last;
    }
    // The times of day: the earliest start and latest end of the run.
    QTime from = local(sun_.outages[first].start).time(), to = local(sun_.outages[first].end).time();
    for (std::size_t i = first; i <= last; ++i) {
      from = std::min(from, local(sun_.outages[i].start).time());
      to = std::max(to, local(sun_.outages[i].end).time());
    }
    text += QStringLiteral("\n  %1–%2 %3–%4")
                .arg(local(sun_.outages[first].peak).date().toString(QStringLiteral("M/d")),
                     local(sun_.outages[last].peak).date().toString(QStringLiteral("M/d")),
                     from.toString(QStringLiteral("HH:mm")), to.toString(QStringLiteral("HH:mm")));
    first = last + 1;
  }
  // Every day, whole, for the tooltip.
  QStringList days;
  for (const SunOutage& o : sun_.outages) {
    days << QStringLiteral("%1  %2–%3  最接近 %4  最小夾角 %5°")
                .arg(local(o.peak).date().toString(QStringLiteral("yyyy/MM/dd")),
                     local(o.start).time().toString(QStringLiteral("HH:mm:ss")),
                     local(o.end).time().toString(QStringLiteral("HH:mm:ss")),
                     local(o.peak).time().toString(QStringLiteral("HH:mm:ss")),
                     FixedText(o.least_angle, 3));
  }
  details_->setToolTip(days.isEmpty() ? QString()
                                      : QStringLiteral("日凌的每一天：\n") + days.join(QLatin1Char('\n')));
  if (sun_.shadow.empty()) {
    text += QStringLiteral("\n影子對準 這天太陽在白天到不了這個方位");
  }
  for (const ShadowMoment& m : sun_.shadow) {
    text += QStringLiteral("\n影子對準 %1 (太陽仰角 %2°)")
                .arg(local(m.utc).time().toString(QStringLiteral("HH:mm:ss")), FixedText(m.sun_elevation, 2));
  }
  return text;
}

// The polar mount's set-up for the site, while the dish has a motor.
void SkyWindow::ShowMount() {
  if (!chart_.motor_limit || chart_.problem != ChartProblem::kNone) {
    mount_->clear();
    return;
  }
  QString text = QStringLiteral("馬達仰角 %1　偏移角 %2")
                     .arg(FixedText(chart_.mount.motor_elevation, 2),
                          FixedText(chart_.mount.declination_offset, 2));
  if (chart_.reach) {
    const auto end = [this](double offset) {
      return QString::fromStdString(FormatArcLongitude(chart_.site_lon_east + offset));
    };
    text += QStringLiteral("　可及 %1 至 %2　弧端追蹤誤差 %3")
                .arg(end(chart_.reach->west_offset), end(chart_.reach->east_offset),
                     FixedText(chart_.reach_end_miss, 2));
  }
  mount_->setText(text);
}

void SkyWindow::SaveSite() {
  settings_->setValue(kLonText, lon_->text());
  settings_->setValue(kLonWest, west_->isChecked());
  settings_->setValue(kLatText, lat_->text());
  settings_->setValue(kLatNorth, north_->isChecked());
  settings_->setValue(kToday, today_->isChecked());
  settings_->setValue(kDate, chosen_day_.toString(Qt::ISODate));
}

void SkyWindow::LoadMaskFor(const QString& key) {
  mask_key_ = key;
  mask_ = HorizonMask();
  const bool legacy = !settings_->contains(key) && settings_->contains(kMask);
  const QStringList heights = settings_->value(legacy ? kMask : key).toStringList();
  mask_note_.clear();
  if (heights.isEmpty()) return;
  // Every height that reads as one is kept; the rest become 0 and the
  // setting is written back clean.
  std::vector<double> values(HorizonMask::kDegrees, 0.0);
  int bad = std::abs(static_cast<int>(heights.size()) - HorizonMask::kDegrees);
  for (int i = 0; i < std::min(static_cast<int>(heights.size()), HorizonMask::kDegrees); ++i) {
    bool number = false;
    const double h = heights[i].toDouble(&number);
    if (number && h >= 0 && h <= 90) {
      values[static_cast<std::size_t>(i)] = h;
    } else {
      ++bad;
    }
  }
  mask_.SetHeights(values);
  if (bad > 0) {
    mask_note_ = QStringLiteral("記住的遮蔽物有 %1 個高度讀不出來（應為 360 個 0 至 90 的數），已當作 0，其餘照舊保留。")
                     .arg(bad);
    SaveMask();
  }
  if (legacy) {
    settings_->remove(kMask);
    if (!mask_.IsEmpty()) SaveMask();
  }
}

void SkyWindow::SaveMask() {
  if (mask_key_.isEmpty()) return;
  QStringList heights;
  for (const double h : mask_.Heights()) heights << QString::number(h, 'g', 6);
  settings_->setValue(mask_key_, heights);
}

}  // namespace dishaim::sky
