#pragma once

#include <QSize>
#include <QString>

class QWidget;

// The set-up every secondary window shares: a dialog frame with a title
// and a close button, a fixed client size, and closing it never ends the
// program (only the main window's close does).
void SetUpDialogWindow(QWidget* form, const QString& caption, QSize clientSize);

// Places form over the middle of owner (nothing when there is no owner).
void CentreOn(QWidget* form, const QWidget* owner);

// Keeps a window's one global pointer pointing at it for its lifetime.
template <class Form>
class TGlobalInstance final {
public:
    TGlobalInstance(Form*& global, Form* self) : global_(global), self_(self) { global_ = self_; }
    ~TGlobalInstance() {
        if (global_ == self_) global_ = nullptr;
    }
    TGlobalInstance(const TGlobalInstance&) = delete;
    TGlobalInstance& operator=(const TGlobalInstance&) = delete;

private:
    Form*& global_;
    Form* self_;
};
