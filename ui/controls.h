// A window's controls, built from its table of controls.
#pragma once

#include <QWidget>
#include <span>
#include <vector>

#include "layout.h"

namespace dishaim::ui {

// Creates, places, dresses, stacks and describes every control of a table
// in the given window, and keeps them by row. The focus order follows the
// table's tab places; the option buttons of one frame are one stop, entered
// at the selected option.
class ControlSet {
 public:
  ControlSet(QWidget* window, std::span<const ControlRow> rows);


  // The control of a row as the widget class its kind makes; a mismatch
  // between table and code stops the program as it starts.
  template <typename W>
  W* As(std::size_t row) const {
    W* widget = qobject_cast<W*>(widgets_[row]);
    if (!widget) qFatal("control %s is not a %s", rows_[row].name, W::staticMetaObject.className());
    return widget;
  }

  // Moves the focus from the stop holding it to the next or previous stop,
  // in one step. False when the focus is on none of the stops.
  bool MoveFocus(bool next) const;

 private:
  QWidget* Create(const ControlRow& row, QWidget* parent) const;
  void Dress(QWidget* widget, const ControlRow& row) const;
  void OrderFocus();
  QWidget* Target(const std::vector<QWidget*>& stop) const;

  QWidget* window_;
  std::span<const ControlRow> rows_;
  std::vector<QWidget*> widgets_;
  // The focus stops in order: one control, or the options of one frame.
  std::vector<std::vector<QWidget*>> stops_;
};

}  // namespace dishaim::ui
