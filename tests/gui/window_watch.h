// Counts the close events windows receive: a close handler would run on one.
#pragma once

#include <QEvent>
#include <QObject>

class WindowWatch : public QObject {
 public:
  void watch(QObject* window) { window->installEventFilter(this); }
  int closeEvents() const { return closeEvents_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) ++closeEvents_;
    return QObject::eventFilter(watched, event);
  }

 private:
  int closeEvents_ = 0;
};
