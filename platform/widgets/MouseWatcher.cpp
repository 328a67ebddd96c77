/*
 * Emits MouseMove for every move event reaching a watched widget, and returns the base filter's
 * result so the widget still handles it.
 */
#include "platform/widgets/MouseWatcher.h"

#include <QEvent>
#include <QWidget>

void TMouseWatcher::Watch(QWidget* widget) {
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

bool TMouseWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) emit MouseMove();
    return QObject::eventFilter(watched, event);
}
