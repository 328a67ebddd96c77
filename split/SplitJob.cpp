/*
 * Checks the main window's input into a TJob, then makes each planned section in turn. For each
 * one it builds the encoder's command, runs it through a TSplitRun, reads the clip back and checks
 * it against what was asked. The clips made go to the completion actions. Any refusal, cancel or
 * failure shows its reason and returns, with the window out of its busy state.
 */
#include "split/SplitJob.h"

#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

#include "app/ImageButtons.h"
#include "app/Main.h"
#include "platform/logic/Numbers.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/MediaFacts.h"
#include "platform/seams/MessageBox.h"
#include "platform/system/AppGlobals.h"
#include "platform/system/FfmpegCheck.h"
#include "platform/system/FileHelpers.h"
#include "prefs/Settings.h"
#include "profiles/OptionAssembly.h"
#include "profiles/OutputSettings.h"
#include "profiles/ProfileFile.h"
#include "source/TimeCode.h"
#include "split/ClipCheck.h"
#include "split/Completion.h"
#include "split/EncoderArguments.h"
#include "split/EncoderCommand.h"
#include "split/EncoderOutput.h"
#include "split/Sections.h"
#include "split/SplitRun.h"

namespace {

// The checked form values: source path, range in seconds, section count, output folder with its
// trailing separator, and the clips' extension.
struct TJob {
    QString source;
    double start = 0;
    double end = 0;
    int count = 1;
    QString folder;
    QString extension;
};

// Example: "movie.mp4", 3 and ".mkv" give "movie_Clip3.mkv".
QString ClipName(const QString& sourceName, int index, const QString& extension) {
    return StripExtension(sourceName) + "_Clip" + QString::number(index) + extension;
}

int FileNameBytes(const QString& name) {
    return int(QFile::encodeName(name).size());
}

// The longest file name the output folder's file system takes.
int FileNameLimit(const QString& folder) {
    constexpr int UsualLimit = 255;
    const long limit = pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    // pathconf gives -1 when it fails or has no limit, and then 255 is used; very large answers
    // are capped at 4096.
    return limit > 0 ? int(std::min<long>(limit, 4096)) : UsualLimit;
}

// Always returns false, so a check can refuse and return in one statement.
bool Refuse(TMainForm& form, const QString& text, const QString& caption, QWidget* focus) {
    ShowMessageBox(&form, text, caption, TMessageKind::Information);
    if (focus) focus->setFocus();
    return false;
}

bool Validate(TMainForm& form, qint32 durationMs, TJob* job) {
    job->source = form.edtSource->text();
    if (!SourceExists(job->source))
        return Refuse(form, "Please specify a valid input video file.", "Invalid File",
                      form.edtSource);
    job->start = TimeCodeToSeconds(form.edtStart->text());
    // -1 marks an unreadable time. Start must lie before the source's end: with 90000 ms, a start
    // of 90 is refused and 89.9 passes. The !(a > b) form refuses NaN too.
    if (job->start == -1.0 || !(durationMs / 1000.0 > job->start))
        return Refuse(form, "Please varify the Start Time you selected.", "Invalid Start Time",
                      nullptr);
    job->end = TimeCodeToSeconds(form.edtEnd->text());
    if (job->end == -1.0 || !(job->end > 0))
        return Refuse(form, "Please varify the End Time you selected.", "Invalid End Time",
                      nullptr);
    if (!(job->end - job->start > 0))
        return Refuse(form, "The End Time should be later than the Start Time.", "Invalid Time",
                      nullptr);
    job->count = 1;
    // With the start-end choice the job has one section, whatever the box holds. Otherwise the box
    // must hold an integer of at least 1.
    if (!form.rdbStartEnd->isChecked() &&
        (!TryParseInt32(form.edtSectionQty->text(), &job->count) || job->count < 1))
        return Refuse(form, "Please specify a valid section quantity.", "Invalid Section",
                      form.edtSectionQty);
    if (!SourceExists(ProfileFilePath(form.cmbProfile->currentText())))
        return Refuse(form, "Please select a valid output profile.", "Invalid Output Path",
                      form.cmbProfile);
    if (!DirectoryExists(form.edtOutputDir->text()))
        return Refuse(form, "Please specify a valid output path.", "Invalid Output Path",
                      form.edtOutputDir);
    job->folder = WithTrailingBackslash(form.edtOutputDir->text());
    // The lossless cut copies the streams, so it keeps the source's container.
    job->extension = KeepsSourceContainer(form.cmbProfile->currentText())
                         ? ExtractFileExt(job->source)
                         : OutputExtension;
    // The last index has the most digits, so its name is the longest of all clips.
    const QString longestName = ClipName(ExtractFileName(job->source), job->count, job->extension);
    if (const int limit = FileNameLimit(job->folder); FileNameBytes(longestName) > limit)
        return Refuse(form,
                      QStringLiteral("The name of the source file is too long: its clips would be "
                                     "named like %1, more than the %2 bytes a file name may hold "
                                     "here. Please rename the source file.")
                          .arg(longestName)
                          .arg(limit),
                      "Invalid File", form.edtSource);
    return true;
}

}  // namespace

void TMainForm::imgStartClick() {
    // A key press has no pointer: only a mouse click must hit the circle.
    const std::optional<QPoint> at = imgStart->LastClickPosition;
    // A mouse click outside the image's start circle does nothing.
    if (at && !InsideStartCircle(*at, imgStart->size())) return;
    QString options;
    BuildEncoderOptions(ProfileFilePath(cmbProfile->currentText()), opSettingForm->Profile(),
                        options);
    RunSplitJob(options);
}

void TMainForm::RunSplitJob(const QString& options) {
    RunSplitJobWithDuration(*this, options, FilterGraph->Duration());
}

void RunSplitJobWithDuration(TMainForm& form, const QString& options, qint32 durationMs) {
    TJob job;
    // Validation and the ffmpeg check come before the busy state, so a refusal leaves the window
    // unchanged.
    if (!Validate(form, durationMs, &job)) return;
    const QString missingTool = MissingFfmpegMessage();
    if (!missingTool.isEmpty()) {
        ShowPlainMessage(missingTool);
        return;
    }
    // The run registers itself with the form until this function returns, so Cancel and the close
    // question reach it.
    TSplitRun run(form);
    form.EnterBusyState();
    run.Begin();
    const bool equal = form.rdbEqual->isChecked();
    const QString sourceName = ExtractFileName(job.source);
    const TMediaFacts sourceFacts = ReadMediaFacts(job.source);
    QList<TClipMade> clips;
    const QVector<TSection> sections = PlanSections(job.start, job.end, job.count);
    for (int i = 1; i <= sections.size(); ++i) {
        const QString output = job.folder + ClipName(sourceName, i, job.extension);
        // With the overwrite setting on, an existing clip is replaced without asking. A No answer
        // skips only that section in an equal split, but ends the job otherwise.
        if (QFileInfo::exists(output) && !SettingForm->chkOverwrite->isChecked() &&
            ShowMessageBox(&form, "The output file is existent. Overwrite it?", "Overwrite",
                           TMessageKind::Question) == TMessageAnswer::No) {
            if (equal) continue;
            form.LeaveBusyState();
            return;
        }
        form.labProcessing->setText(equal ? "Splitting: Section " + QString::number(i)
                                          : "Splitting: " + sourceName);
        const TSection& section = sections[i - 1];
        TSectionTask task;
        task.index = i;
        task.count = sections.size();
        task.lengthSeconds = section.LengthSeconds;
        task.commandLine =
            EncoderCommandLine(job.source, section.Start, section.Length, options, output);
        task.arguments =
            EncoderArguments(job.source, section.Start, section.Length, options, output);
        task.output = output;
        TEncoderOutput said;
        // A stopped section has already shown its reason or been cancelled, and has left the busy
        // state.
        if (run.RunSection(task, said) == TSectionEnd::Stopped) return;
        TClipRequest request;
        request.index = i;
        // The start is read back from the written text, matching what the encoder was given.
        TryParseLocaleFloat(section.Start, &request.start);
        request.length = section.LengthSeconds;
        request.sourceEnd = durationMs / 1000.0;
        ExpectStreams(OptionArguments(options), sourceFacts, &request);
        // The encoder's notes can mark a key-frame copy, which lets the clip run over without
        // failing.
        request.mayRunOver = CutMayRunOver(OptionArguments(options), said.Notes());
        const TMediaFacts clip = ReadMediaFacts(output);
        if (const QString problem = ClipProblem(request, clip, said.Messages());
            !problem.isEmpty()) {
            run.StopWithMessage(ExtractFileName(output) + " is not a complete clip.\n" + problem,
                                "Splitting Failed");
            return;
        }
        clips.append(
            {ExtractFileName(output), clip.seconds, QFileInfo(output).size(), said.Notes()});
    }
    // Reached only when every section passed or was skipped. The completion actions decide whether
    // the busy state ends now or when the countdown closes.
    form.tmrPreview->stop();
    form.tmrProcess->stop();
    RunCompletionActions(form, MadeClipsDetails(clips));
}
