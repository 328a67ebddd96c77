#pragma once

#include <QString>

class QLineEdit;
class QWidget;

struct TFolderChoice {
    bool chosen = false;
    QString folder;
};

// A modal folder chooser over owner; every other window of the program is
// disabled while it is shown.
TFolderChoice BrowseForFolder(QWidget* owner, const QString& title);

// Both Browse buttons: asks for the output folder and, when one is chosen,
// writes it into field with a trailing separator.
void BrowseOutputFolderInto(QWidget* owner, QLineEdit* field);
