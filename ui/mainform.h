// The calculator's working window.
#pragma once

#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "dishaim/fixed4.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace dishaim::ui {

class ControlSet;
class frmAbout;

// The controls are named as in the control table (mainform_controls.h),
// which places them and by which the tests find them: `Cacul` is the
// Calculate button and `Cacul_Click` its handler; `N_Long` and `S_Long`
// are control arrays addressed by element index.
class MainForm : public QWidget {
  Q_OBJECT

 public:
  explicit MainForm(QWidget* parent = nullptr);
  ~MainForm() override;

  // Reads the three input boxes and shows the azimuth and elevation, or the
  // beyond-coverage marks, or refuses an incomplete request.
  void caculator();

  // The status bar's first panel: the program's message.
  QString StatusText() const;
  // The About window while it is open, else nullptr.
  frmAbout* AboutWindow() const;
  // Shows a moment in the date and time panels, in the default locale;
  // the panels' own timer calls this every second with the present time.
  void ShowClock(const QDateTime& now);

 protected:
  // Tab and Shift+Tab move one stop in the window's focus order.
  bool focusNextPrevChild(bool next) override;
  // Enter presses the focused button, as on the Windows desktop.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BindControls();
  void StartClock();
  void FitVersionLabel();
  void ConnectHandlers();

  // Handlers.
  void Form_Load();
  void Skysat_lon_Change();
  void Longitude_Val_Change();
  void Latitude_Val_Change();
  void Cacul_Click();
  void Command2_Click();
  void Exit_Click();
  void Command1_Click();

  void SetStatus(const QString& message);
  void ClearResults();

  // The default satellite longitude, written into Skysat_lon at load and on Clear.
  Fixed4 SatLonDefault;

  std::unique_ptr<ControlSet> controls_;
  QPushButton* Command3 = nullptr;
  QRadioButton* Option3 = nullptr;
  QRadioButton* Option4 = nullptr;
  QLineEdit* Skysat_lon = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Longitude_Val = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QLineEdit* Latitude_Val = nullptr;
  QMap<int, QRadioButton*> N_Long;  // control array: element 1, South
  QMap<int, QRadioButton*> S_Long;  // control array: element 2, North
  QPushButton* Cacul = nullptr;
  QPushButton* Exit = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command1 = nullptr;
  QLineEdit* Text5 = nullptr;
  QLineEdit* Text6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Panel1 = nullptr;
  QLabel* Panel2 = nullptr;
  QLabel* Panel3 = nullptr;
  QTimer* clock_ = nullptr;

  QPointer<frmAbout> about_;
};

}  // namespace dishaim::ui
