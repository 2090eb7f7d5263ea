#include "controls.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>

#include "bannerbutton.h"
#include "colours.h"
#include "framebox.h"
#include "picturebutton.h"

namespace dishaim::ui {

QRect TwipsToPixels(const TwipsRect& r) {
  return QRect(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width),
               TwipsToPixels(r.height));
}

namespace {

QRect Centred(const QSize& size, const QScreen* screen) {
  return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen->availableGeometry());
}

// Centres a window's frame once the window manager has put one round it,
// which it does by the time the window is first exposed; then leaves the
// window where the user puts it.
class FrameCentring : public QObject {
 public:
  explicit FrameCentring(QWidget* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* handle = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && handle && handle->isExposed() &&
        !handle->frameMargins().isNull()) {
      if (const QScreen* screen = window_->screen()) {
        // A window's position is its frame's.
        window_->move(Centred(window_->frameGeometry().size(), screen).topLeft());
      }
      watched->removeEventFilter(this);
      deleteLater();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
};

// Lets a held Enter press a button once, not once per repeat: the repeats
// of the Enter that opened the About window would reach its picture and
// close it, and reopen it from 關於本程序, over and over. X11 sends each
// repeat as a release and a press at one instant, which Qt does not always
// mark as a repeat.
class OneEnterPerPress : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool press = event->type() == QEvent::KeyPress;
    if (press || event->type() == QEvent::KeyRelease) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (!press) {
          released_ = key->timestamp();
        } else if (key->isAutoRepeat() || (released_ != 0 && key->timestamp() == released_)) {
          return true;
        }
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  quint64 released_ = 0;  // when Enter last went up
};

}  // namespace

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  // Until there is a frame, the inside is centred.
  window->setGeometry(Centred(window->size(), screen));
  window->winId();
  window->windowHandle()->installEventFilter(new FrameCentring(window));
}

namespace {

QString Utf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

void Fill(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = w->palette();
  palette.setColor(role, colour);
  w->setPalette(palette);
  w->setAutoFillBackground(true);
}

QWidget* Find(const std::vector<QWidget*>& widgets, std::span<const ControlRow> rows,
              const char* name) {
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    if (qstrcmp(rows[i].name, name) == 0) return widgets[i];
  }
  return nullptr;
}

}  // namespace

ControlSet::ControlSet(QWidget* window, std::span<const ControlRow> rows)
    : window_(window), rows_(rows) {
  widgets_.reserve(rows.size());
  for (const ControlRow& row : rows) {
    // Containers come first in every table (WellFormed checks it).
    QWidget* parent = row.container ? Find(widgets_, rows_, row.container) : window;
    QWidget* widget = Create(row, parent);
    Dress(widget, row);
    widgets_.push_back(widget);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].layer == Layer::kAbove) widgets_[i]->raise();
    if (rows[i].layer == Layer::kBelow) widgets_[i]->lower();
  }
  OrderFocus();
}

QWidget* ControlSet::Create(const ControlRow& row, QWidget* parent) const {
  const QString text = Utf8(row.text);
  switch (row.kind) {
    case ControlKind::kBanner: {
      auto* banner = new BannerButton(text, kDesktop, parent);
      banner->installEventFilter(new OneEnterPerPress(banner));
      return banner;
    }
    case ControlKind::kFrame: {
      auto* frame = new FrameBox(text, parent);
      Fill(frame, QPalette::Window, kButtonFace);
      return frame;
    }
    case ControlKind::kOption: {
      auto* option = new QRadioButton(text, parent);
      option->setChecked(row.selected);
      Fill(option, QPalette::Window, kButtonFace);
      return option;
    }
    case ControlKind::kLabel:
    case ControlKind::kWrappedLabel: {
      auto* label = new QLabel(text, parent);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setWordWrap(row.kind == ControlKind::kWrappedLabel);
      Fill(label, QPalette::Window, kButtonFace);
      return label;
    }
    case ControlKind::kTextBox:
    case ControlKind::kResultBox:
    case ControlKind::kNoticeBox: {
      auto* box = new QLineEdit(text, parent);
      if (row.kind == ControlKind::kResultBox) Fill(box, QPalette::Base, kResultBackground);
      if (row.kind == ControlKind::kNoticeBox) Fill(box, QPalette::Base, kMenuBar);
      return box;
    }
    case ControlKind::kPictureButton: {
      auto* button = new PictureButton(text, parent);
      button->installEventFilter(new OneEnterPerPress(button));
      return button;
    }
    case ControlKind::kStatusBar: {
      auto* bar = new QWidget(parent);
      Fill(bar, QPalette::Window, kButtonFace);
      return bar;
    }
    case ControlKind::kStatusPanel: {
      auto* panel = new QLabel(text, parent);
      panel->setTextFormat(Qt::PlainText);  // "&" shows as itself
      panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      panel->setIndent(2);
      return panel;
    }
  }
  return nullptr;
}

void ControlSet::Dress(QWidget* widget, const ControlRow& row) const {
  widget->setObjectName(QString::fromUtf8(row.name));
  if (row.index != 0) widget->setProperty("index", row.index);
  widget->setGeometry(TwipsToPixels(row.place));
  if (row.font.face) widget->setFont(FontFor(row.font));
  if (row.toolTip) widget->setToolTip(Utf8(row.toolTip));
  // Labels and the status panels read out their own changing text.
  if (row.spokenName) widget->setAccessibleName(Utf8(row.spokenName));
  widget->setAccessibleDescription(row.description ? Utf8(row.description) : Utf8(row.toolTip));
}

void ControlSet::OrderFocus() {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].tab != kNoTab) order.push_back(i);
  }
  std::sort(order.begin(), order.end(),
            [this](std::size_t a, std::size_t b) { return rows_[a].tab < rows_[b].tab; });
  for (std::size_t k = 0; k < order.size(); ++k) {
    const ControlRow& row = rows_[order[k]];
    const bool sameGroup = k > 0 && row.kind == ControlKind::kOption &&
                           rows_[order[k - 1]].kind == ControlKind::kOption &&
                           qstrcmp(rows_[order[k - 1]].container, row.container) == 0;
    if (sameGroup) {
      stops_.back().push_back(widgets_[order[k]]);
    } else {
      stops_.push_back({widgets_[order[k]]});
    }
    // Qt's own chain in the same order, for anything that walks it.
    if (k > 0) QWidget::setTabOrder(widgets_[order[k - 1]], widgets_[order[k]]);
  }
}

QWidget* ControlSet::Target(const std::vector<QWidget*>& stop) const {
  for (QWidget* w : stop) {
    if (auto* option = qobject_cast<QRadioButton*>(w); option && option->isChecked()) return w;
  }
  return stop.front();
}

bool ControlSet::MoveFocus(bool next) const {
  const QWidget* focus = window_->focusWidget();
  const auto holds = [focus](const std::vector<QWidget*>& stop) {
    return std::find(stop.begin(), stop.end(), focus) != stop.end();
  };
  const auto here = std::find_if(stops_.begin(), stops_.end(), holds);
  if (here == stops_.end()) return false;
  const std::size_t count = stops_.size();
  std::size_t at = static_cast<std::size_t>(here - stops_.begin());
  // Skip a stop that cannot take the focus now (hidden or disabled).
  for (std::size_t step = 0; step < count; ++step) {
    at = next ? (at + 1) % count : (at + count - 1) % count;
    QWidget* target = Target(stops_[at]);
    if (target->isEnabled() && target->isVisible()) {
      // One focus change, straight to the stop's control: a screen reader
      // announces where the focus is, and nothing on the way.
      target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return true;
}

}  // namespace dishaim::ui
