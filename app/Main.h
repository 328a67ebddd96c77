#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/seams/FileDialogs.h"
#include "platform/widgets/Image.h"
#include "split/JobState.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class QFrame;
class QKeyEvent;
class TDSTrackBar;
class TFilterGraph;
class TSplitRun;
class TVideoWindow;

// The main window. Controls are public: they are the program's state and
// other windows read them at the moment of use. Handlers are defined in the
// file of the subsystem they belong to.
class TMainForm final : public QWidget {
    Q_OBJECT
public:
    TMainForm();
    ~TMainForm() override;

    // --- Controls -------------------------------------------------------
    QFrame* panLeft;
    QLabel* imgScreen;
    QLabel* imgBanner;
    TVideoWindow* VideoWindow;
    QLabel* labLeft;
    QLabel* labMiddle;
    QLabel* labRight;
    TDSTrackBar* tkbProgress;
    QLabel* labCurrent;
    QLabel* labStart;
    QLabel* labEnd;
    TImage* imgPlay;
    TImage* imgPause;
    TImage* imgStop;
    TImage* imgSelStart;
    TImage* imgSelEnd;
    TImage* imgErase;

    QFrame* panRight;
    QWidget* ToolBar1;
    QToolButton* tbtnOpen;
    QToolButton* tbtnSettings;
    QToolButton* tbtnPurchase;
    QToolButton* tbtnAbout;
    QToolButton* tbtnHelp;
    QLabel* Label2;
    QLineEdit* edtSource;
    QGroupBox* gpbOutput;
    QRadioButton* rdbStartEnd;
    QLineEdit* edtStart;
    QLineEdit* edtEnd;
    QRadioButton* rdbEqual;
    QLineEdit* edtSectionQty;
    QLabel* labLength;
    QComboBox* cmbProfile;
    QPushButton* BitBtn1;
    QLineEdit* edtOutputDir;
    QPushButton* bbtnBrowse;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label7;
    QLabel* Label10;
    QLabel* Label3;

    QFrame* panProgress;
    QLabel* labProcessing;
    QProgressBar* pgbCurrent;
    QProgressBar* pgbTotal;
    QLabel* labCurProgress;
    QLabel* labTotalProgress;
    QLabel* labElapsed;
    QLabel* labRemaining;
    QLabel* Label1;
    QLabel* Label6;
    QLabel* Label8;
    QLabel* Label9;

    TImage* imgRightBottom;
    TImage* imgStart;
    TImage* imgCancel;
    TImage* imgLogo;

    TFilterGraph* FilterGraph;
    TOpenDialog OpenDialog1;
    QTimer* tmrPreview;
    QTimer* tmrProcess;

    TImageList iglButtons;
    TImageList iglbuttons2;
    TImageList iglStart;
    TImageList imlToolbar;
    TImageList imlToolbar2;

    QString HelpFile;

    // --- Split job (split/) --------------------------------------------
    // The job under way, if any; it makes itself known here.
    TSplitRun* CurrentJob = nullptr;

    // --- Window state ---------------------------------------------------
    bool SourceLoaded = false;
    qint32 ElapsedSeconds = 0;
    QStringList SupportedExtensions;
    // The marked range to the millisecond; the bar's selection only draws
    // it in whole seconds.
    double RangeStart = 0;
    double RangeEnd = 0;

    // --- Start-up and lifecycle (app/) ----------------------------------
    void FormCreate();
    void DropFiles(const QStringList& paths);  // stands in for WM_DROPFILES
    static QString BuildOpenDialogFilter(const QStringList& extensions);

    // --- Image buttons, tool bar, about box and help (app/) -------------
    // One pair for the six small buttons, as they share their behaviour.
    void imgSmallButtonMouseDown(TImage* sender);
    void imgSmallButtonMouseUp(TImage* sender);
    void imgStartMouseMove(QPoint position);
    void imgStartMouseDown();
    void imgStartMouseUp();
    void imgCancelMouseMove(QPoint position);
    void imgCancelMouseDown();
    void imgCancelMouseUp();
    void imgRightBottomMouseMove();
    void tbtnPurchaseClick();
    void imgLogoClick();
    void tbtnAboutClick();
    void tbtnHelpClick();

    // --- Source and preview (source/) -----------------------------------
    void LoadSource(const QString& path);
    void tbtnOpenClick();
    void imgPlayClick();
    void imgPauseClick();
    void imgStopClick();
    void tkbProgressTimer();
    void tmrPreviewTimer();

    // --- Range marking (source/) ----------------------------------------
    void imgSelStartClick();
    void imgSelEndClick();
    void imgEraseClick();
    void SetRangeStart(double seconds);
    void SetRangeEnd(double seconds);
    void ClearRange();
    void edtStartExit();
    void edtEndExit();
    void edtStartKeyPress(int key);
    void edtEndKeyPress(int key);
    void edtSectionQtyClick();

    // --- Keyboard control (source/) -------------------------------------
    // True when the key is one of the window's own; focus says whether a
    // text field has it.
    bool FormKeyDown(const QKeyEvent& event, const QWidget* focus);

    // --- Split job, busy state (split/) ---------------------------------
    void imgStartClick();
    void RunSplitJob(const QString& options);
    void EnterBusyState();
    void LeaveBusyState();
    TJobState JobState() const;
    void tmrProcessTimer();
    void imgCancelClick();
    void FormCloseQuery(bool& canClose);

    // --- Profiles (profiles/) -------------------------------------------
    void FormShow();
    void cmbProfileChange();
    void BitBtn1Click();

    // --- Preferences (prefs/) -------------------------------------------
    void FormClose();
    void bbtnBrowseClick();
    void tbtnSettingsClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Window keys, the time fields' commits and the click into the section
    // count: events of child widgets that Qt offers no signal for.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void NameControls();
    void ConnectHandlers();
    bool shownOnce_ = false;
};

extern TMainForm* MainForm;
