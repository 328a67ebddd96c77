#pragma once

#include <QString>

class QWidget;

struct TFolderChoice {
    bool chosen = false;
    QString folder;
};

// A modal folder chooser over owner; every other window of the program is
// disabled while it is shown.
TFolderChoice BrowseForFolder(QWidget* owner, const QString& title);
