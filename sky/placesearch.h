// dishaim-sky: a search box for the site by name, with completion as the
// user types, and the name of the place chosen.
#pragma once

#include <QWidget>
#include <future>
#include <memory>
#include <vector>

#include "dishaim/places.h"

class QCompleter;
class QLabel;
class QLineEdit;

namespace dishaim::sky {

class PlaceSearch : public QWidget {
  Q_OBJECT

 public:
  // Reads the world's cities ($DISHAIM_LOCATIONS, else Debian's libgweather
  // list) on another thread once the box takes focus; the districts are
  // always there.
  explicit PlaceSearch(QWidget* parent = nullptr);
  ~PlaceSearch() override;

  // Shows a place's name as chosen (a remembered one), or none.
  void ShowPlace(const QString& name);
  QString placeName() const { return name_; }
  // The site was typed by hand: the name no longer says where it is.
  void Forget();

 signals:
  // A place was chosen: its coordinates, signed degrees (East and North
  // positive) as the source writes them, and its name.
  void placeChosen(const QString& lonText, const QString& latText, const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StartReading();
  const PlaceIndex& Index();
  void Box_Edit(const QString& text);
  void Completion_Choose(const QModelIndex& index);
  void Box_Return();
  void Choose(const Place& place);
  void Say(const QString& text, const QString& tip);

  std::future<PlaceList> loading_;
  std::unique_ptr<PlaceIndex> index_;
  QString worldListNote_;
  QString name_;
  QLineEdit* box_ = nullptr;
  QCompleter* completer_ = nullptr;
  QLabel* place_ = nullptr;
};

}  // namespace dishaim::sky
