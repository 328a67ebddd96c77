#pragma once

#include <QString>
#include <QWidget>

#include "platform/widgets/FormSetup.h"
#include "profiles/ProfileFile.h"

class QComboBox;
class TValueListEditor;

// The extension of output files, with its dot, from the profile loaded last.
extern QString OutputExtension;

class TopSettingForm;
extern TopSettingForm* opSettingForm;

// The profile editor. Its three grids hold the current profile: one row per
// profile row, the row name as key and the value the user sees.
class TopSettingForm final : public QWidget {
    Q_OBJECT
public:
    TopSettingForm();

    QComboBox* cmbProfile;
    TValueListEditor* vleVideo;
    TValueListEditor* vleAudio;
    TValueListEditor* vleAdvanced;

    void FormCreate();

    void LoadProfile(const QString& file);
    void SaveProfile(const QString& file);
    void SaveProfileAs(const QString& source, const QString& target);

    TValueListEditor* Grid(TRowGroup group) const;
    // The shown value of the group's first row of that name (any case);
    // empty when the group has no such row.
    QString ShownValue(TRowGroup group, const QString& rowName) const;
    // Ignored when the group has no such row.
    void SetShownValue(TRowGroup group, const QString& rowName, const QString& text);

private:
    void CreateControls();
    TGlobalInstance<TopSettingForm> instance_{opSettingForm, this};
};
