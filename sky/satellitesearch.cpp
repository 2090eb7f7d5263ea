#include "satellitesearch.h"

#include <QCompleter>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <set>

#include "searchbox.h"

namespace dishaim::sky {

SatelliteSearch::SatelliteSearch(QWidget* parent) : QWidget(parent) {
  box_ = NewSearchBox(this, QStringLiteral("satelliteSearch"), QStringLiteral("如 AsiaSat 7、亞洲七號"),
                      QStringLiteral("以名稱找衛星"),
                      QStringLiteral("輸入衛星的名稱（英文、中文或舊名）後按 Enter，圖上和表中就會選取它。"));
  names_ = new QStringListModel(this);
  completer_ = new QCompleter(names_, this);
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setFilterMode(Qt::MatchContains);
  completer_->setMaxVisibleItems(kMaxOffers);
  box_->setCompleter(completer_);
  result_ = new QLabel(this);
  result_->setObjectName(QStringLiteral("satelliteFound"));
  result_->setTextFormat(Qt::PlainText);
  // A line of its own under the box, always there, so that a long answer
  // moves nothing; the whole of it is in the tooltip.
  result_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  result_->setFixedHeight(result_->fontMetrics().lineSpacing());

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setVerticalSpacing(2);
  layout->addWidget(new QLabel(QStringLiteral("找衛星"), this), 0, 0);
  layout->addWidget(box_, 0, 1);
  layout->addWidget(result_, 1, 1);

  connect(box_, &QLineEdit::returnPressed, this, &SatelliteSearch::Box_Return);
  connect(completer_, qOverload<const QString&>(&QCompleter::activated), this, &SatelliteSearch::nameEntered);
}

void SatelliteSearch::Offer(const std::vector<Satellite>& satellites) {
  std::set<QString> names;
  for (const Satellite& s : satellites) {
    names.insert(QString::fromStdString(s.name));
    for (const std::string& alias : s.aliases) names.insert(QString::fromStdString(alias));
    for (const std::string& former : s.former_names) names.insert(QString::fromStdString(former));
  }
  names_->setStringList(QStringList(names.begin(), names.end()));
}

void SatelliteSearch::Say(const QString& text, const QString& tip) {
  result_->setText(text);
  result_->setToolTip(tip.isEmpty() ? text : tip);
}

QString SatelliteSearch::said() const { return result_->text(); }

void SatelliteSearch::Box_Return() {
  if (!box_->text().trimmed().isEmpty()) emit nameEntered(box_->text());
}

}  // namespace dishaim::sky
