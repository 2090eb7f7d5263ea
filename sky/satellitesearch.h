// dishaim-sky: a search box for a satellite by name, with the catalogue's
// names offered as the user types, and what the search came to beside it.
// The window does the finding (dishaim/catalogue.h's FindSatellites), so
// that a name means the same here as in dishaim-cli --sat.
#pragma once

#include <QWidget>
#include <vector>

#include "dishaim/catalogue.h"

class QCompleter;
class QLabel;
class QLineEdit;
class QStringListModel;

namespace dishaim::sky {

class SatelliteSearch : public QWidget {
  Q_OBJECT

 public:
  explicit SatelliteSearch(QWidget* parent = nullptr);

  // The names offered while typing: every satellite's own, its other
  // names and its slot's former ones.
  void Offer(const std::vector<Satellite>& satellites);
  // What the search came to, beside the box; `tip` says more.
  void Say(const QString& text, const QString& tip = {});
  QString said() const;

 signals:
  // A name was typed and entered, or chosen from the offers.
  void nameEntered(const QString& typed);

 private:
  void Box_Return();

  QLineEdit* box_ = nullptr;
  QStringListModel* names_ = nullptr;
  QCompleter* completer_ = nullptr;
  QLabel* result_ = nullptr;
};

}  // namespace dishaim::sky
