#include "lifetime.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace dishaim::ui {

ProgramLifetime::ProgramLifetime(QObject* parent) : QObject(parent) {
  QGuiApplication::setQuitOnLastWindowClosed(false);
  qApp->installEventFilter(this);
}

ProgramLifetime::~ProgramLifetime() { qApp->removeEventFilter(this); }

void ProgramLifetime::EndNow() { QCoreApplication::exit(0); }

bool ProgramLifetime::eventFilter(QObject* watched, QEvent* event) {
  // A window that closes is hidden first; look once the hiding is done.
  if (event->type() == QEvent::Hide && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->isWindow()) {
    QMetaObject::invokeMethod(this, &ProgramLifetime::EndIfNoWindowIsOpen, Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}

void ProgramLifetime::EndIfNoWindowIsOpen() {
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    // A minimised window is still open; tooltips and menus are not windows.
    const Qt::WindowType type = w->windowType();
    if (w->isVisible() && (type == Qt::Window || type == Qt::Dialog)) return;
  }
  EndNow();
}

}  // namespace dishaim::ui
