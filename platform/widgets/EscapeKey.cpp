#include "platform/widgets/EscapeKey.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

// Sees the keys that no control of the window took, as they rise to it.
class TEscapeFilter final : public QObject {
public:
    TEscapeFilter(QWidget* window, QAbstractButton* cancel) : QObject(window), cancel_(cancel) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        if (cancel_->isEnabled()) cancel_->click();
        return watched != nullptr;
    }

private:
    QAbstractButton* cancel_;
};

}  // namespace

void CancelOnEscape(QWidget* window, QAbstractButton* cancel) {
    window->installEventFilter(new TEscapeFilter(window, cancel));
}
