#pragma once

#include <QString>
#include <QStringList>

// AppDir + "Profiles/" + name + ".apf", joined as plain text.
QString ProfileFilePath(const QString& name);

// The items of a comma list in which every item is followed by a comma.
QStringList SplitCommaList(const QString& list);
