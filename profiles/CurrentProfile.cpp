// The current profile: the rows the editor's three grids hold, loaded from
// and saved into profile files.

#include <QFile>
#include <QSaveFile>

#include "platform/logic/IniFile.h"
#include "platform/logic/PlatformError.h"
#include "platform/system/FileHelpers.h"
#include "platform/widgets/ValueListEditor.h"
#include "profiles/OutputSettings.h"

QString OutputExtension;

namespace {

// A copy that cannot be written is a failed write like any other: left
// silent, the user would take a profile that was never stored for saved.
void CopyReplacing(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return;
    // Read whole before writing, so a copy onto the source itself is harmless.
    const QByteArray bytes = in.readAll();
    in.close();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw EPlatformError(QStringLiteral("Unable to write to %1").arg(target));
}

}  // namespace

TValueListEditor* TopSettingForm::Grid(TRowGroup group) const {
    switch (group) {
        case TRowGroup::Video:
            return vleVideo;
        case TRowGroup::Audio:
            return vleAudio;
        case TRowGroup::Advanced:
            return vleAdvanced;
    }
    return nullptr;
}

QString TopSettingForm::ShownValue(TRowGroup group, const QString& rowName) const {
    const TValueListEditor* grid = Grid(group);
    const int row = grid->FindRow(rowName);
    return row < 0 ? QString() : grid->Value(row);
}

void TopSettingForm::SetShownValue(TRowGroup group, const QString& rowName, const QString& text) {
    TValueListEditor* grid = Grid(group);
    if (const int row = grid->FindRow(rowName); row >= 0) grid->SetValue(row, text);
}

void TopSettingForm::LoadProfile(const QString& file) {
    if (!SourceExists(file)) return;
    for (TValueListEditor* grid : {vleVideo, vleAudio, vleAdvanced}) grid->ClearRows();
    const TIniFile profile(file);
    OutputExtension = "." + ProfileKeys::Type(profile);
    WalkProfileRows(profile, [&](const QString& name, TRowGroup group) {
        TValueListEditor* grid = Grid(group);
        const int row = grid->AppendRow(name, QString());
        grid->SetReadOnly(row, ProfileKeys::ReadOnly(profile, name));
        const QString caption = ProfileKeys::Caption(profile, name);
        if (!ProfileKeys::List(profile, name)) {
            grid->SetValue(row, caption);
            return;
        }
        const QStringList captions = SplitCommaList(caption);
        grid->SetPickList(row, captions);
        qint32 index = ProfileKeys::Index(profile, name);
        if (index < 0 || index >= captions.size()) index = 0;
        grid->SetValue(row, captions.value(index));
        grid->SetReadOnly(row, true);
    });
    SizeGridsToRows();
}

void TopSettingForm::SaveProfile(const QString& file) {
    TIniFile profile(file);
    WalkProfileRows(profile, [&](const QString& name, TRowGroup group) {
        if (ProfileKeys::ReadOnly(profile, name)) return;
        const TValueListEditor* grid = Grid(group);
        const int row = grid->FindRow(name);
        if (row < 0) return;
        // A row held in another form than the file's is left as it is.
        if (ProfileKeys::List(profile, name)) {
            const int position = grid->PickListPosition(row);
            const int captions = SplitCommaList(ProfileKeys::Caption(profile, name)).size();
            if (position >= 0 && position < captions) profile.WriteInteger(name, "Index", position);
        } else if (grid->PickList(row).isEmpty() && !grid->ReadOnly(row)) {
            profile.WriteString(name, "Caption", grid->Value(row));
            profile.WriteString(name, "Value", grid->Value(row));
        }
    });
}

void TopSettingForm::SaveProfileAs(const QString& source, const QString& target) {
    if (!SourceExists(source)) return;
    CopyReplacing(source, target);
    SaveProfile(target);
}
