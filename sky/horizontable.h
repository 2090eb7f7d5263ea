// The horizon as numbers: a small table of azimuth ranges and heights, to
// read the drawn horizon out (by screen reader too) and to type in one
// measured with a compass and a clinometer.
#pragma once

#include <QDialog>
#include <vector>

#include "horizonmask.h"

class QLabel;
class QTableWidget;

namespace dishaim::sky {

class HorizonTable : public QDialog {
  Q_OBJECT

 public:
  explicit HorizonTable(const std::vector<HorizonRun>& runs, QWidget* parent = nullptr);

  // The runs as typed: valid once the dialog is accepted.
  const std::vector<HorizonRun>& runs() const { return runs_; }
  // Whether anything was typed, added or removed: an untouched table
  // leaves the drawn horizon as drawn, finer than its rows.
  bool edited() const { return edited_; }
  // Reads the rows; a row that cannot be read is said under the table and
  // the dialog stays open.
  void accept() override;

 private:
  void AddRow_Click();
  void RemoveRow_Click();
  void AddRow(const QString& from, const QString& to, const QString& height);

  QTableWidget* table_ = nullptr;
  QLabel* problem_ = nullptr;
  std::vector<HorizonRun> runs_;
  bool edited_ = false;
};

}  // namespace dishaim::sky
