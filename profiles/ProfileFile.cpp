#include "profiles/ProfileFile.h"

#include "app/AppGlobals.h"

QString ProfileFilePath(const QString& name) { return AppDir + "Profiles/" + name + ".apf"; }

QStringList SplitCommaList(const QString&) { return {}; }
