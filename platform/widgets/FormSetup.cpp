/*
 * Gives secondary windows a fixed-size dialog frame and places one over its owner's middle.
 */
#include "platform/widgets/FormSetup.h"

#include <QWidget>

void SetUpDialogWindow(QWidget* form, const QString& caption, QSize clientSize) {
    form->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint);
    form->setWindowTitle(caption);
    // An invalid clientSize leaves the window's size free.
    if (clientSize.isValid()) form->setFixedSize(clientSize);
    form->setAttribute(Qt::WA_QuitOnClose, false);
}

void CentreOn(QWidget* form, const QWidget* owner) {
    if (!owner) return;
    // Moves the form's frame centre onto the owner's frame centre. Example: an owner centred at
    // (500, 400) and a 200×100 form put the form at (400, 350).
    form->move(owner->frameGeometry().center() -
               QRect(QPoint(), form->frameGeometry().size()).center());
}
