/*
 * Reads profile files, which are INI files named after their profile. The row walk and the key
 * readers take a TIniFile the caller opened; only KeepsSourceContainer opens the file itself, from
 * the profile's name.
 */
#include "profiles/ProfileFile.h"

#include "platform/logic/IniFile.h"
#include "platform/system/AppGlobals.h"

QString ProfileFilePath(const QString& name) {
    return ProfilesFolder() + name + ".apf";
}

bool KeepsSourceContainer(const QString& profileName) {
    const QString source = QStringLiteral("source");
    // The fallback for a missing Container key is "source" only for the lossless profile; any
    // other profile gets empty text, which never matches.
    const QString byName = profileName == LosslessProfileName ? source : QString();
    const QString container =
        TIniFile(ProfileFilePath(profileName)).ReadString("Main", "Container", byName);
    return container.compare(source, Qt::CaseInsensitive) == 0;
}

QStringList SplitCommaList(const QString& list) {
    // split always yields at least one item, so the removal is sound: "a,b," gives "a", "b"; "a,b"
    // gives only "a"; an empty list gives nothing.
    QStringList items = list.split(',');
    // Whatever follows the last comma is no item.
    items.removeLast();
    return items;
}

void WalkProfileRows(const TIniFile& profile,
                     const std::function<void(const QString& row, TRowGroup group)>& visit) {
    const qint32 count = profile.ReadInteger("Main", "Para", 0);
    // The limit is checked before any row is read; a count of zero or less walks nothing.
    if (count > MaxProfileRows) return;
    for (qint32 i = 0; i < count; ++i) {
        const QString row = profile.ReadString("Main", QString::number(i), QString());
        if (!profile.SectionExists(row)) continue;
        const qint32 sort = profile.ReadInteger(row, "Sort", -1);
        // Only 1 to 3, the TRowGroup values, pass, so the cast always names a group; a missing
        // Sort reads as -1 and is skipped.
        if (sort < 1 || sort > 3) continue;
        visit(row, static_cast<TRowGroup>(sort));
    }
}

namespace ProfileKeys {

QString Type(const TIniFile& profile) {
    return profile.ReadString("Main", "Type", "mp4");
}

bool ReadOnly(const TIniFile& profile, const QString& row) {
    return profile.ReadBool(row, "ReadOnly", false);
}

bool List(const TIniFile& profile, const QString& row) {
    // A row is a choice row unless its section says List=false.
    return profile.ReadBool(row, "List", true);
}

QString Caption(const TIniFile& profile, const QString& row) {
    return profile.ReadString(row, "Caption", QString());
}

QString Value(const TIniFile& profile, const QString& row) {
    return profile.ReadString(row, "Value", QString());
}

qint32 Index(const TIniFile& profile, const QString& row) {
    return profile.ReadInteger(row, "Index", 0);
}

QString Cmd(const TIniFile& profile, const QString& row) {
    return profile.ReadString(row, "cmd", QString());
}

}  // namespace ProfileKeys
