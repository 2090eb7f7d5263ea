// dishaim-sky's window: the whole geostationary arc over a site, every
// catalogue satellite on it, and the horizon the user draws.
#pragma once

#include <QWidget>
#include <memory>

#include "dishaim/catalogue.h"
#include "horizonmask.h"
#include "skymodel.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QTimer;
class QLineEdit;
class QAction;
class QToolButton;
class QPushButton;
class QRadioButton;
class QSettings;
class QSortFilterProxyModel;
class QDoubleSpinBox;
class QSpinBox;
class QStandardItemModel;
class QTableView;

namespace dishaim::sky {

class ChartView;
class LnbView;
class PlaceSearch;
class SatelliteSearch;

class SkyWindow : public QWidget {
  Q_OBJECT

 public:
  // Remembers the site, the date choice and the horizon in `settings`,
  // which the window does not own; reads satellites from `catalogue`.
  SkyWindow(QSettings* settings, Catalogue catalogue, QWidget* parent = nullptr);
  // The same, naming the folder (or list file) the catalogue was read from.
  SkyWindow(QSettings* settings, Catalogue catalogue, const QString& catalogueFolder,
            QWidget* parent = nullptr);
  ~SkyWindow() override;

  // The satellite table's columns, in order.
  enum Column { kName, kLongitude, kAzimuth, kElevation, kSkew, kBearing, kRange, kBands, kState, kColumns };
  // The index into the chart's satellites, on every item of a row.
  static constexpr int kSatelliteRole = Qt::UserRole + 1;
  // The chart's size as the window first opens: with the whole catalogue,
  // every place in sight is named there.
  static constexpr QSize kFirstChartSize{879, 563};
  // Where the chart's placed names are kept between runs: the platform's
  // cache folder for this program.
  static QString PlacingFolder();

  const SkyChart& chart() const { return chart_; }
  const HorizonMask& mask() const { return mask_; }
  // The selected satellite, an index into chart().satellites, or -1.
  int selected() const { return selected_; }
  void Select(int satellite);
  QString message() const;
  // Reads the user's own satellite list (satellites.xml, or a list of
  // names and longitudes) after the catalogue, winning for the slots it
  // names, and remembers it; an empty name goes back to the catalogue alone.
  void UseList(const QString& file);
  QString listFile() const { return list_file_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateSiteRow();
  void CreateMotorRow();
  void CreateChart();
  void CreateSatelliteRow();
  void CreateTable();
  void CreateSelectionPanel();
  void LayOut();
  void ConnectHandlers();
  void RestoreSettings();

  void Site_Change();
  void Place_Choose(const QString& lonText, const QString& latText, const QString& name);
  void Site_Edit();
  void Site_Type();
  void Site_Finish();
  void Today_Toggle();
  void Date_Change();
  void Motor_Change();
  void Dish_Change();
  void Mask_Change();
  void Stroke_Finish();
  void Undo_Click();
  void ClearMask_Click();
  void MaskNumbers_Click();
  void TableSelection_Change();
  void List_Choose();
  void List_Drop();
  void Satellite_Find(const QString& typed);

  void ReadList(const QString& file);
  // The satellites shown: the tables', or the tables' with the list's.
  const std::vector<Satellite>& Satellites() const;
  void FitNameColumn();
  void Rebuild();
  void FillTable();
  void UpdateMaskButtons();
  void ShowSelection();
  void ShowMount();
  void ShowDay();
  QString SunText();
  void SaveSite();
  void SaveMask();
  void LoadMaskFor(const QString& key);

  QSettings* settings_;
  // The tables read at start, and, while a list is read, the tables with
  // the list over them.
  Catalogue tables_;
  std::optional<Catalogue> with_list_;
  QString catalogue_folder_;
  QString list_file_;
  // What was wrong with the user's list, for the message line.
  QString list_note_;
  HorizonMask mask_;
  // The settings key of the site whose horizon mask_ is; empty before the
  // first site that gives a chart.
  QString mask_key_;
  // What was wrong with the site's remembered horizon, for the message line.
  QString mask_note_;
  SkyChart chart_;
  int selected_ = -1;
  // The sun at the selected satellite, kept while the satellite, the site,
  // the day and the dish stay the same: a year's search is not for every
  // stroke of the horizon.
  struct SunKey {
    std::int64_t lon_count = 0;
    double site_lon = 0, site_lat = 0, day_from = 0, threshold = 0;
    bool operator==(const SunKey&) const = default;
  };
  std::optional<SunKey> sun_key_;
  SunAtSatellite sun_;
  bool restoring_ = false;
  // A keystroke in a site box, whose textChanged is next; and the pause
  // after typing, before the chart is drawn for the site typed.
  bool typed_ = false;
  QTimer* typing_ = nullptr;
  // The day last chosen in the date box, shown again when 今天 is unchecked.
  QDate chosen_day_;

  PlaceSearch* places_ = nullptr;
  QLineEdit* lon_ = nullptr;
  QRadioButton* east_ = nullptr;
  QRadioButton* west_ = nullptr;
  QLineEdit* lat_ = nullptr;
  QRadioButton* north_ = nullptr;
  QRadioButton* south_ = nullptr;
  QCheckBox* today_ = nullptr;
  QDateEdit* date_ = nullptr;
  QLabel* message_ = nullptr;
  QCheckBox* motor_ = nullptr;
  QSpinBox* limit_ = nullptr;
  QLabel* mount_ = nullptr;
  QDoubleSpinBox* dish_ = nullptr;
  QDoubleSpinBox* frequency_ = nullptr;
  ChartView* view_ = nullptr;
  QPushButton* undo_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* numbers_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  QSortFilterProxyModel* sorted_ = nullptr;
  QTableView* table_ = nullptr;
  SatelliteSearch* search_ = nullptr;
  QToolButton* list_ = nullptr;
  QAction* drop_list_ = nullptr;
  QLabel* details_ = nullptr;
  LnbView* lnb_ = nullptr;
};

}  // namespace dishaim::sky
