/*
 * Registers, once per process, an accessibility factory that wraps each TDSTrackBar in a slider
 * interface. Its value queries read the bar's Position, Min, Max and ValueText, and a value
 * written by an assistive tool goes through SeekTo.
 */
#include "platform/widgets/TrackBarAccessible.h"

#include <QAccessibleWidget>

#include "platform/widgets/DSTrackBar.h"

namespace {

class TrackBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TrackBarAccessible(TDSTrackBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

    // The value interface is this same object; other interface types fall back to the widget's
    // defaults.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return bar()->ValueText();
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return bar()->Position(); }
    void setCurrentValue(const QVariant& value) override { bar()->SeekTo(value.toInt()); }
    QVariant maximumValue() const override { return bar()->Max(); }
    QVariant minimumValue() const override { return bar()->Min(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    TDSTrackBar* bar() const { return static_cast<TDSTrackBar*>(widget()); }
};

QAccessibleInterface* MakeInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(TDSTrackBar::staticMetaObject.className()))
        if (auto* bar = qobject_cast<TDSTrackBar*>(object)) return new TrackBarAccessible(bar);
    // Returning null lets Qt fall back to its other factories and its built-in interfaces.
    return nullptr;
}

}  // namespace

void InstallTrackBarAccessibility() {
    // The local static installs the factory only on the first call.
    static const bool installed = [] {
        QAccessible::installFactory(MakeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}
