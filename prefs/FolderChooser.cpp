#include "prefs/FolderChooser.h"

TFolderChoice BrowseForFolder(QWidget*, const QString&) { return {}; }
