#include <QLabel>
#include <QLineEdit>

#include "app/Main.h"
#include "platform/logic/IniFile.h"
#include "platform/logic/Numbers.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/VideoWindow.h"
#include "platform/system/AppGlobals.h"
#include "platform/system/FileHelpers.h"
#include "platform/widgets/DSTrackBar.h"
#include "source/TimeCode.h"

void TMainForm::LoadSource(const QString& path) {
    edtSource->setText(path);
    // The stored switch counts, not the dialog's check box.
    if (!TIniFile(PreferencesPath()).ReadBool("Main", "Aptotic", true))
        edtOutputDir->setText(WithTrailingBackslash(ExtractFilePath(path)));
    SourceLoaded = true;
    if (!FilterGraph->Active()) FilterGraph->SetActive(true);
    FilterGraph->ClearGraph();
    FilterGraph->RenderFile(path);
    FilterGraph->Play();
    const qint32 d = FilterGraph->Duration();
    labMiddle->setText(SecondsToTimeCode(d / 2000.0));
    labRight->setText(SecondsToTimeCode(d / 1000.0));
    ClearRange();
    labLength->hide();
    VideoWindow->show();
}

void TMainForm::tbtnOpenClick() {
    if (OpenDialog1.Execute(this)) LoadSource(OpenDialog1.FileName);
}

void TMainForm::imgPlayClick() {
    if (SourceLoaded) FilterGraph->Play();
}

void TMainForm::imgPauseClick() {
    if (SourceLoaded) FilterGraph->Pause();
}

void TMainForm::imgStopClick() {
    if (SourceLoaded) FilterGraph->Stop();
}

void TMainForm::tkbProgressTimer() {
    labCurrent->setText(SecondsToTimeCode(tkbProgress->Position()));
}

void TMainForm::tmrPreviewTimer() {
    const qint32 d = FilterGraph->Duration();
    labCurrent->setText(SecondsToTimeCode(d / 1000.0));
    tkbProgress->SetPosition(static_cast<int>(RoundHalfEven(d / 1000.0)));
}
