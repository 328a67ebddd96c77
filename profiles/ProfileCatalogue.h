#pragma once

#include <QString>
#include <QStringList>

// The names of the profiles in the profile folder, in the listing's order.
QStringList ProfileCatalogueNames();

// The file name with ".apf" added unless it already ends in it: a name with
// a dot of its own, such as "MP4 H.264 Very High", would otherwise never be
// listed. Letter case counts, as a profile's file is found again by its
// name followed by ".apf".
QString WithProfileExtension(const QString& file);
