#include "skyaccessible.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>
#include <QWindow>
#include <vector>

#include "chartview.h"
#include "skywindow.h"
#include "skywords.h"

namespace dishaim::sky {

namespace {

// One place on the arc, or (at the index past the places) the horizon: a
// child the chart keeps for as long as it lives, reading the chart afresh
// on every question, so that a new chart needs no new children.
class ChartPart : public QAccessibleInterface {
 public:
  ChartPart(ChartView* view, int index) : view_(view), index_(index) {}

  bool isValid() const override { return view_ && Window() && index_ <= Places(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return IsHorizon() ? QAccessible::Graphic : QAccessible::ListItem; }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    if (!IsHorizon()) {
      state.selectable = true;
      const SkyPlace& place = Window()->chart().places[static_cast<std::size_t>(index_)];
      state.selected = place.Holds(view_->selected());
    }
    return state;
  }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (IsHorizon()) {
      if (t == QAccessible::Name) return QStringLiteral("遮蔽物");
      if (t == QAccessible::Description) return HorizonText(Window()->mask());
      return {};
    }
    const SkyChart& chart = Window()->chart();
    const SkyPlace& place = chart.places[static_cast<std::size_t>(index_)];
    const SkySatellite& first = chart.satellites[place.first];
    if (t == QAccessible::Name) return PlaceName(chart, place) + u' ' + first.longitude;
    if (t != QAccessible::Description) return {};
    QStringList names;
    for (int i = place.first; i < place.first + place.count; ++i) {
      const SkySatellite& s = chart.satellites[i];
      names << (s.bands.isEmpty() ? s.name : s.name + u' ' + s.bands);
    }
    return QStringLiteral("%1；方位角 %2，仰角 %3，極化角 %4；%5")
        .arg(names.join(QStringLiteral("、")), first.azimuth_text, first.elevation_text,
             first.circular && !first.linear ? QStringLiteral("圓極化不必轉") : SignedText(first.skew),
             first.hidden ? QStringLiteral("被遮蔽") : QStringLiteral("看得到"));
  }

  QRect rect() const override {
    if (!isValid()) return {};
    const ChartGeometry& g = view_->chartLayout().geometry;
    QRectF area = g.plot();
    if (!IsHorizon()) {
      const SkySatellite& s = Window()->chart().satellites[Window()->chart().places[static_cast<std::size_t>(index_)].first];
      area = PointRect(g.ToPixel(s.azimuth, s.elevation));
    }
    return QRect(view_->mapToGlobal(area.topLeft().toPoint()), area.size().toSize());
  }

 private:
  const SkyWindow* Window() const { return view_ ? qobject_cast<const SkyWindow*>(view_->window()) : nullptr; }
  int Places() const { return static_cast<int>(Window()->chart().places.size()); }
  bool IsHorizon() const { return index_ == Places(); }

  QPointer<ChartView> view_;
  int index_;
};

// The chart: its places in sky order, then the horizon.
class ChartAccessible : public QAccessibleWidget {
 public:
  explicit ChartAccessible(ChartView* view) : QAccessibleWidget(view, QAccessible::Chart) {}
  ~ChartAccessible() override {
    for (const QAccessible::Id id : parts_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override {
    const SkyWindow* w = Window();
    if (!w || w->chart().problem != ChartProblem::kNone) return 0;
    return static_cast<int>(w->chart().places.size()) + 1;
  }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    while (static_cast<int>(parts_.size()) <= index) {
      parts_.push_back(QAccessible::registerAccessibleInterface(
          new ChartPart(static_cast<ChartView*>(widget()), static_cast<int>(parts_.size()))));
    }
    return QAccessible::accessibleInterface(parts_[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      if (QAccessible::accessibleInterface(parts_[i]) == child) return static_cast<int>(i);
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount() - 1; ++i) {
      if (child(i)->rect().contains(x, y)) return child(i);
    }
    return QAccessibleWidget::childAt(x, y);
  }

 private:
  const SkyWindow* Window() const { return qobject_cast<const SkyWindow*>(widget()->window()); }

  mutable std::vector<QAccessible::Id> parts_;
};

// The message line, named by what it says and in the role of a
// notification: a screen reader speaks a notification as it shows, which is
// how AnnounceMessage reaches one through Qt's Linux bridge, where an alert
// goes nowhere.
class MessageAccessible : public QAccessibleWidget {
 public:
  explicit MessageAccessible(QLabel* line) : QAccessibleWidget(line, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    const QString said = static_cast<const QLabel*>(widget())->text();
    return said.isEmpty() ? QStringLiteral("訊息") : said;
  }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String("QLabel") && object->objectName() == QLatin1String("message") &&
      qobject_cast<const SkyWindow*>(static_cast<QWidget*>(object)->window())) {
    return new MessageAccessible(static_cast<QLabel*>(object));
  }
  if (className == QLatin1String("dishaim::sky::ChartView")) {
    return new ChartAccessible(static_cast<ChartView*>(object));
  }
  if (className == QLatin1String("dishaim::sky::SkyWindow")) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  return nullptr;
}

}  // namespace

void InstallSkyAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

void AnnounceMessage(QLabel* line) {
  // QLabel::setText has told of the new name already.
  if (line->text().isEmpty()) return;
  QAccessibleEvent alert(line, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
  QAccessibleEvent shown(line, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

QString HorizonText(const HorizonMask& mask) {
  QStringList runs;
  for (const HorizonRun& run : mask.Runs()) {
    runs << QStringLiteral("方位角 %1°–%2° 高 %3°")
                .arg(run.from)
                .arg(run.to)
                .arg(FixedText(run.height, 1));
  }
  return runs.isEmpty() ? QStringLiteral("沒有畫遮蔽物") : runs.join(QStringLiteral("；"));
}

}  // namespace dishaim::sky
