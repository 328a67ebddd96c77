#pragma once

class QAbstractButton;
class QWidget;

// Escape anywhere in the window presses its Cancel button, as in a dialog.
void CancelOnEscape(QWidget* window, QAbstractButton* cancel);
