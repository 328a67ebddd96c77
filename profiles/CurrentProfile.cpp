// Reading a profile file into a profile value and writing its shown values
// back, as loading and saving the current profile do.

#include "profiles/CurrentProfile.h"

#include "platform/logic/IniFile.h"
#include "platform/logic/WholeFile.h"
#include "platform/system/FileHelpers.h"

QString OutputExtension;

namespace {

// A copy that cannot be written is a failed write like any other: left
// silent, the user would take a profile that was never stored for saved.
// Read whole before writing, so a copy onto the source itself is harmless.
void CopyReplacing(const QString& source, const QString& target) {
    if (const auto bytes = ReadWholeFile(source, kMaxSettingsFileBytes))
        ReplaceFileContents(target, *bytes);
}

}  // namespace

std::optional<TProfile> ReadProfile(const QString& file) {
    if (!SourceExists(file)) return std::nullopt;
    return ProfileFromFile(TIniFile(file));
}

void SaveProfileValues(const TProfile& profile, const QString& file) {
    TIniFile ini(file);
    for (const TProfileRow& stored : ProfileFromFile(ini).rows) {
        if (stored.readOnly) continue;
        const TProfileRow* held = profile.Find(stored.group, stored.name);
        if (!held) continue;
        if (stored.list) {
            const int position = held->Index();
            if (position >= 0 && position < stored.captions.size())
                ini.WriteInteger(stored.name, "Index", position);
        } else if (held->IsText()) {
            ini.WriteString(stored.name, "Caption", held->shown);
            ini.WriteString(stored.name, "Value", held->shown);
        }
    }
}

void SaveProfileValuesAs(const TProfile& profile, const QString& source, const QString& target) {
    if (!SourceExists(source)) return;
    CopyReplacing(source, target);
    SaveProfileValues(profile, target);
}
