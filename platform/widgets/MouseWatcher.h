#pragma once

#include <QObject>

class QWidget;

// Reports the mouse moves over the widgets it watches, for a handler that
// several plain controls share. The watched widgets keep their own handling
// of the events.
class TMouseWatcher final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Moves are reported also with no mouse button held.
    void Watch(QWidget* widget);

signals:
    void MouseMove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
