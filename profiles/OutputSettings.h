#pragma once

#include <QString>
#include <QWidget>

#include "platform/widgets/FormSetup.h"
#include "profiles/CurrentProfile.h"

class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class TValueListEditor;

class TopSettingForm;
extern TopSettingForm* opSettingForm;

// The profile editor. It holds the current profile and shows it in three
// grids, one per row group: one row per profile row, the row name as key
// and the value the user sees, which the user edits in place. It is not
// modal; closing it only hides it.
class TopSettingForm final : public QWidget {
    Q_OBJECT
public:
    TopSettingForm();

    QComboBox* cmbProfile;
    QPushButton* btnSaveAs;
    QScrollArea* ScrollBox1;
    QLabel* panVideo;
    QPushButton* btnVideo;
    TValueListEditor* vleVideo;
    QLabel* panAudio;
    QPushButton* btnAudio;
    TValueListEditor* vleAudio;
    QLabel* panAdvanced;
    QPushButton* btnAdvanced;
    TValueListEditor* vleAdvanced;
    QPushButton* Button1;
    QPushButton* Button2;

    void FormCreate();
    void cmbProfileChange();
    void Button1Click();
    void Button2Click();
    void btnSaveAsClick();
    void vleVideoDrawCell(QPainter* painter, int column, int row, const QRect& rect);
    void vleAudioDrawCell(QPainter* painter, int column, int row, const QRect& rect);
    void vleAdvancedDrawCell(QPainter* painter, int column, int row, const QRect& rect);
    void vleVideoMouseDown();
    void vleAudioMouseDown();
    void vleAdvancedMouseDown();
    void btnVideoClick();
    void btnAudioClick();
    void btnAdvancedClick();
    void vleVideoStringsChange();

    // Loads the file into the current profile and sets OutputExtension;
    // nothing when the file does not exist.
    void LoadProfile(const QString& file);
    const TProfile& Profile() const { return profile_; }

    TValueListEditor* Grid(TRowGroup group) const;
    // The shown value of the group's first row of that name (any case);
    // empty when the group has no such row.
    QString ShownValue(TRowGroup group, const QString& rowName) const;
    // Ignored when the group has no such row.
    void SetShownValue(TRowGroup group, const QString& rowName, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void ShowProfile();
    void TakeShownValues(TRowGroup group);
    void SizeGridsToRows();
    TProfile ProfileToStore() const;
    void ListProfiles(const QString& savedFile);
    void PaintCell(const TValueListEditor* grid, QPainter* painter, int column, int row,
                   const QRect& rect) const;
    void RepaintGrids();
    QString RowHint(TRowGroup group, int row) const;

    TProfile profile_ = InitialProfile();
    // The grids are being filled from the profile, not edited.
    bool showing_ = false;
    TGlobalInstance<TopSettingForm> instance_{opSettingForm, this};
};
