#include "profiles/OutputSettings.h"

#include <QComboBox>
#include <QFile>
#include <QSaveFile>
#include <QVBoxLayout>

#include "app/FileHelpers.h"
#include "app/Main.h"
#include "platform/logic/IniFile.h"
#include "platform/widgets/ValueListEditor.h"

QString OutputExtension;
TopSettingForm* opSettingForm = nullptr;

namespace {

void AppendEmptyRows(TValueListEditor* grid, const QStringList& names) {
    for (const QString& name : names) grid->AppendRow(name, QString());
}

// A failed copy is not reported: saving then finds whatever file is there.
void CopyReplacing(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return;
    // Read whole before writing, so a copy onto the source itself is harmless.
    const QByteArray bytes = in.readAll();
    in.close();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return;
    out.commit();
}

}  // namespace

TopSettingForm::TopSettingForm() {
    SetUpDialogWindow(this, QStringLiteral("Output Settings"), QSize());
    CreateControls();
    FormCreate();
}

void TopSettingForm::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    cmbProfile = new QComboBox(this);
    layout->addWidget(cmbProfile);
    vleVideo = new TValueListEditor(this);
    vleAudio = new TValueListEditor(this);
    vleAdvanced = new TValueListEditor(this);
    for (TValueListEditor* grid : {vleVideo, vleAudio, vleAdvanced}) layout->addWidget(grid);
    // What the groups hold until the first profile is loaded.
    AppendEmptyRows(vleVideo, {"Video Codec", "Video Size", "Bit Rate", "Frame Rate", "Aspect",
                               "Disable Video"});
    AppendEmptyRows(vleAudio, {"Audio Codec", "Audio Bitrate", "Sample Rate", "Channels", "Volumn",
                               "Disable Audio"});
    AppendEmptyRows(vleAdvanced, {"Bit Exact Algorithms", "Deinterlace"});
}

void TopSettingForm::FormCreate() {
    // The main window has filled its list by now.
    for (int i = 0; i < MainForm->cmbProfile->count(); ++i)
        cmbProfile->addItem(MainForm->cmbProfile->itemText(i));
    cmbProfile->setCurrentIndex(-1);
}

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
