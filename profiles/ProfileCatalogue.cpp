/*
 * Turns the .apf files of the profile folder into profile names, each passed through
 * StripExtension, and gives a file name the .apf ending when it lacks it.
 */
#include "profiles/ProfileCatalogue.h"

#include "platform/system/AppGlobals.h"
#include "platform/system/FileHelpers.h"

namespace {

const QString kExtension = QStringLiteral(".apf");

}  // namespace

QStringList ProfileCatalogueNames() {
    QStringList names = ListFilesWithExtension(ProfilesFolder(), kExtension);
    for (QString& name : names) name = StripExtension(name);
    return names;
}

QString WithProfileExtension(const QString& file) {
    return file.endsWith(kExtension) ? file : file + kExtension;
}
