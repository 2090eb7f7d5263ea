#include "horizontable.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace dishaim::sky {

namespace {

enum Column { kFrom, kTo, kHeight, kColumns };

// A number as typed, full-width digits and point read as half-width ones;
// nullopt for anything else, infinity included.
std::optional<double> Number(QString text) {
  text = text.trimmed();
  for (QChar& c : text) {
    if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) c = QChar(c.unicode() - 0xFF10 + '0');
    if (c == u'．') c = u'.';
  }
  bool ok = false;
  const double value = QLocale::c().toDouble(text, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

HorizonTable::HorizonTable(const std::vector<HorizonRun>& runs, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("horizonTable"));
  setWindowTitle(QStringLiteral("遮蔽物數值"));
  auto* intro = new QLabel(
      QStringLiteral("每一列是一段擋住天空的遮蔽物：從哪個方位角順時針到哪個方位角（0 至 359 的整數，"
                     "正北為 0），有多高（0 至 90 度仰角）。後面的列蓋過前面的列；沒有列到的方位是空曠的天空。"),
      this);
  intro->setWordWrap(true);
  table_ = new QTableWidget(0, kColumns, this);
  table_->setObjectName(QStringLiteral("horizonRows"));
  table_->setAccessibleName(QStringLiteral("遮蔽物的方位與高度"));
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("從方位角"), QStringLiteral("到方位角"), QStringLiteral("高度（仰角）")});
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  for (const HorizonRun& run : runs) {
    AddRow(QString::number(run.from), QString::number(run.to), QString::number(run.height, 'f', 1));
  }
  edited_ = false;
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("horizonProblem"));
  QPalette red = problem_->palette();
  red.setColor(QPalette::WindowText, QColor(160, 0, 0));
  problem_->setPalette(red);
  auto* add = new QPushButton(QStringLiteral("加一列(&A)"), this);
  auto* remove = new QPushButton(QStringLiteral("刪除這一列(&D)"), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* rowButtons = new QHBoxLayout;
  rowButtons->addWidget(add);
  rowButtons->addWidget(remove);
  rowButtons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(table_, 1);
  layout->addLayout(rowButtons);
  layout->addWidget(problem_);
  layout->addWidget(buttons);
  resize(420, 360);

  connect(add, &QPushButton::clicked, this, &HorizonTable::AddRow_Click);
  connect(remove, &QPushButton::clicked, this, &HorizonTable::RemoveRow_Click);
  connect(table_, &QTableWidget::itemChanged, this, [this] { edited_ = true; });
  connect(buttons, &QDialogButtonBox::accepted, this, &HorizonTable::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &HorizonTable::reject);
}

void HorizonTable::AddRow(const QString& from, const QString& to, const QString& height) {
  const int row = table_->rowCount();
  table_->insertRow(row);
  table_->setItem(row, kFrom, new QTableWidgetItem(from));
  table_->setItem(row, kTo, new QTableWidgetItem(to));
  table_->setItem(row, kHeight, new QTableWidgetItem(height));
  edited_ = true;
}

void HorizonTable::AddRow_Click() {
  AddRow(QString(), QString(), QString());
  table_->setCurrentCell(table_->rowCount() - 1, kFrom);
  table_->editItem(table_->item(table_->rowCount() - 1, kFrom));
}

void HorizonTable::RemoveRow_Click() {
  const int row = table_->currentRow();
  if (row < 0) return;
  table_->removeRow(row);
  edited_ = true;
}

void HorizonTable::accept() {
  std::vector<HorizonRun> runs;
  for (int row = 0; row < table_->rowCount(); ++row) {
    const auto cell = [&](int column) {
      const QTableWidgetItem* item = table_->item(row, column);
      return item ? item->text() : QString();
    };
    // A row left wholly empty is no row.
    if (cell(kFrom).trimmed().isEmpty() && cell(kTo).trimmed().isEmpty() && cell(kHeight).trimmed().isEmpty()) continue;
    const std::optional<double> from = Number(cell(kFrom)), to = Number(cell(kTo)), height = Number(cell(kHeight));
    const auto degree = [](const std::optional<double>& v) {
      return v && *v >= 0 && *v <= 359 && *v == std::floor(*v);
    };
    QString problem;
    if (!degree(from) || !degree(to)) {
      problem = QStringLiteral("方位角要是 0 至 359 的整數");
    } else if (!height || !(*height >= 0 && *height <= 90)) {
      problem = QStringLiteral("高度要是 0 至 90 的數");
    }
    if (!problem.isEmpty()) {
      problem_->setText(QStringLiteral("第 %1 列：%2。").arg(row + 1).arg(problem));
      table_->setCurrentCell(row, !degree(from) ? kFrom : !degree(to) ? kTo : kHeight);
      return;
    }
    runs.push_back(HorizonRun{static_cast<int>(*from), static_cast<int>(*to), *height});
  }
  runs_ = std::move(runs);
  QDialog::accept();
}

}  // namespace dishaim::sky
