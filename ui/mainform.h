// The calculator's working window.
#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>

#include "dishaim/compute.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace dishaim::ui {

class PictureButton;
class frmAbout;

// Control and handler names follow the window's design, so the code reads
// against it: `Cacul` is the Calculate button and `Cacul_Click` its handler.
class MainForm : public QWidget {
  Q_OBJECT

 public:
  explicit MainForm(QWidget* parent = nullptr);
  ~MainForm() override;

  // Reads the three input boxes and shows the azimuth and elevation, or the
  // beyond-coverage marks, or refuses an incomplete request.
  void caculator();

  // The status bar's first panel: the program's message.
  QString statusMessage() const;
  // The About window while it is open, else nullptr.
  frmAbout* aboutWindow() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The title-bar close box: the program ends with its last window.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Building the window.
  void CreateBanner();
  void CreateSatelliteFrame();
  void CreateResultFrame();
  void CreateSiteFrames();
  void CreateButtons();
  void CreateNoticeLines();
  void CreateStatusBar();
  void PlaceControls();
  void StackControls();
  void SetTabOrder();
  void DescribeControls();
  void ConnectHandlers();
  // A control by its name, and its element index in a control array (0 for
  // a control that is in none).
  QWidget* Control(const char* name, int index) const;

  // Handlers.
  void Form_Load();
  void Skysat_lon_Change();
  void Longitude_Val_Change();
  void Latitude_Val_Change();
  void Cacul_Click();
  void Command2_Click();
  void Exit_Click();
  void Command1_Click();

  void AboutClosed();

  void SetStatus(const QString& message);
  void ClearResults();
  void UpdateClock();

  // The default satellite longitude, written into Skysat_lon at load and on Clear.
  Fixed4 SatLonDefault;

  QPushButton* Command3 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QRadioButton* Option3 = nullptr;
  QRadioButton* Option4 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Skysat_lon = nullptr;
  QGroupBox* Frame3 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLabel* Label6 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QLineEdit* Longitude_Val = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QGroupBox* Frame4 = nullptr;
  QLineEdit* Latitude_Val = nullptr;
  QMap<int, QRadioButton*> N_Long;  // control array: element 1, South
  QMap<int, QRadioButton*> S_Long;  // control array: element 2, North
  PictureButton* Cacul = nullptr;
  PictureButton* Exit = nullptr;
  PictureButton* Command2 = nullptr;
  PictureButton* Command1 = nullptr;
  QLineEdit* Text5 = nullptr;
  QLineEdit* Text6 = nullptr;
  QLabel* Label7 = nullptr;
  QWidget* StatusBar1 = nullptr;
  QLabel* statusPanels_[3] = {};
  QTimer* clock_ = nullptr;

  QPointer<frmAbout> about_;
};

}  // namespace dishaim::ui
