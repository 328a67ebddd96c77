#pragma once

#include <QString>
#include <QWidget>

class QComboBox;

// The extension of output files, with its dot, from the profile loaded last.
extern QString OutputExtension;

// The profile editor. Its three grids hold the current profile.
class TopSettingForm final : public QWidget {
    Q_OBJECT
public:
    TopSettingForm();
    ~TopSettingForm() override;

    QComboBox* cmbProfile;

    void LoadProfile(const QString& file);
    void SaveProfile(const QString& file);
    void SaveProfileAs(const QString& source, const QString& target);
};

extern TopSettingForm* opSettingForm;
