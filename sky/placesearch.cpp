#include "placesearch.h"

#include <QCompleter>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <utility>

#include "searchbox.h"

namespace dishaim::sky {

namespace {

// The index of an offered place in the index's list.
constexpr int kPlaceRole = Qt::UserRole + 1;

PlaceList ReadWorldList() {
  const WorldListFiles files = WorldListFilesFromEnvironment();
  return LoadWorldCities(files.xml, files.mo);
}

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

PlaceSearch::PlaceSearch(QWidget* parent) : QWidget(parent) {
  box_ = NewSearchBox(this, QStringLiteral("placeSearch"), QStringLiteral("地名，如 新竹東區、竹北、Sydney"),
                      QStringLiteral("以地名找天線位置"),
                      QStringLiteral("輸入鄉鎮市區、郵遞區號或城市名稱，從清單選取，經緯度就會填好。"));
  // The world's cities are read once the box is first used, not while the
  // window starts: they are wanted only by those who search.
  box_->installEventFilter(this);
  auto* model = new QStandardItemModel(this);
  completer_ = new QCompleter(model, this);
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer_->setMaxVisibleItems(kMaxOffers);
  completer_->setWidget(box_);
  place_ = new QLabel(this);
  place_->setObjectName(QStringLiteral("placeName"));
  place_->setTextFormat(Qt::PlainText);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("地名"), this));
  layout->addWidget(box_);
  layout->addWidget(place_);

  connect(box_, &QLineEdit::textEdited, this, &PlaceSearch::Box_Edit);
  connect(box_, &QLineEdit::returnPressed, this, &PlaceSearch::Box_Return);
  connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
          &PlaceSearch::Completion_Choose);
}

PlaceSearch::~PlaceSearch() = default;

bool PlaceSearch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == box_ && event->type() == QEvent::FocusIn) StartReading();
  return QWidget::eventFilter(watched, event);
}

void PlaceSearch::StartReading() {
  if (!index_ && !loading_.valid()) loading_ = std::async(std::launch::async, ReadWorldList);
}

const PlaceIndex& PlaceSearch::Index() {
  if (!index_) {
    StartReading();
    PlaceList cities = loading_.get();
    for (const std::string& warning : cities.warnings) {
      qWarning("dishaim-sky: places: %s", warning.c_str());
    }
    if (cities.status != PlaceListStatus::kRead) {
      worldListNote_ = QStringLiteral("未找到世界城市清單（請安裝 libgweather-4-common），只搜尋臺灣的鄉鎮市區。");
    }
    std::vector<Place> all = TaiwanDistricts().places;
    for (Place& p : cities.places) all.push_back(std::move(p));
    index_ = std::make_unique<PlaceIndex>(std::move(all));
  }
  return *index_;
}

void PlaceSearch::ShowPlace(const QString& name) {
  name_ = name;
  place_->setText(name);
  place_->setToolTip(QString());
}

void PlaceSearch::Forget() { ShowPlace(QString()); }

void PlaceSearch::Say(const QString& text, const QString& tip) {
  place_->setText(text);
  place_->setToolTip(tip);
}

void PlaceSearch::Box_Edit(const QString& text) {
  const PlaceIndex& index = Index();
  auto* model = static_cast<QStandardItemModel*>(completer_->model());
  model->clear();
  for (const PlaceMatch& m : index.Search(text.toStdString(), kMaxOffers)) {
    auto* item = new QStandardItem(Text(PlaceLabel(*m.place)));
    item->setData(static_cast<int>(m.place - index.places().data()), kPlaceRole);
    model->appendRow(item);
  }
  if (model->rowCount() > 0) {
    completer_->complete();
  } else if (!text.trimmed().isEmpty()) {
    Say(QStringLiteral("找不到這個地名"), worldListNote_);
  }
  if (!worldListNote_.isEmpty()) box_->setToolTip(worldListNote_);
}

void PlaceSearch::Completion_Choose(const QModelIndex& index) {
  bool ok = false;
  const int at = index.data(kPlaceRole).toInt(&ok);
  const std::vector<Place>& places = Index().places();
  if (ok && at >= 0 && static_cast<std::size_t>(at) < places.size()) Choose(places[static_cast<std::size_t>(at)]);
}

void PlaceSearch::Box_Return() {
  const std::vector<const Place*> named = Index().Resolve(box_->text().toStdString());
  if (named.size() == 1) {
    Choose(*named.front());
  } else if (named.empty()) {
    Say(QStringLiteral("找不到這個地名"), worldListNote_);
  } else {
    QStringList names;
    for (const Place* p : named) names << Text(PlaceLabel(*p));
    Say(QStringLiteral("有 %1 個地方叫這個名字，請從清單選一個").arg(named.size()), names.join(QStringLiteral("、")));
    Box_Edit(box_->text());
  }
}

void PlaceSearch::Choose(const Place& place) {
  name_ = Text(PlaceLabel(place));
  place_->setText(name_);
  place_->setToolTip(
      QStringLiteral("%1；天線每離此點 1 公里，指向最多差 %2 度")
          .arg(place.source == PlaceSource::kTaiwanDistrict ? QStringLiteral("鄉鎮市區的中心點（內政部 TGOS）")
                                                           : QStringLiteral("城市的代表點（libgweather）"))
          .arg(PointingShiftPerKmDeg(place.lat), 0, 'f', 3));
  box_->setText(name_);
  emit placeChosen(Text(place.lon_text), Text(place.lat_text), name_);
}

}  // namespace dishaim::sky
