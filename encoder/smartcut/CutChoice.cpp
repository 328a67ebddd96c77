#include "encoder/smartcut/CutChoice.h"

#include "encoder/Output.h"
#include "encoder/Section.h"
#include "encoder/smartcut/ExactCut.h"
#include "encoder/smartcut/StopRequest.h"

namespace {

const QString kOption = QStringLiteral("-cut");

void WriteNote(const QString& text) {
    WriteMessage("note=" + text);
}

}  // namespace

int CutExactlyWhenAsked(Section* section) {
    QStringList& options = section->options;
    const int at = options.indexOf(kOption);
    if (at < 0) return -1;
    const QString choice = options.value(at + 1);
    if (choice != "exact" && choice != "keyframe") {
        WriteMessage("Invalid cut \"" + choice + "\": the choices are exact and keyframe.");
        return 1;
    }
    options.remove(at, 2);
    if (choice == "keyframe") return -1;
    // Encoded streams are cut on their exact frames already.
    if (!options.contains("copy")) return -1;
    if (options != QStringList{"-c", "copy"}) {
        WriteNote(
            QStringLiteral("The exact cut copies every stream unchanged and takes no other "
                           "option; this clip was cut at key frames."));
        return -1;
    }
    ExactCutResult result;
    {
        const StopRequestWatch watch;
        result = CutExactly(*section);
    }
    // A stop asked for while the source was examined stops the fallback too.
    if (result.outcome == ExactCutOutcome::NotPossible && StopRequested())
        result.outcome = ExactCutOutcome::Stopped;
    switch (result.outcome) {
        case ExactCutOutcome::Done:
            return 0;
        case ExactCutOutcome::NotPossible:
            WriteNote("No exact cut: " + result.text + ". The clip was cut at key frames.");
            return -1;
        case ExactCutOutcome::Stopped:
            WriteMessage(QStringLiteral("Stopped: the section was cancelled."));
            return 4;
        case ExactCutOutcome::Failed:
            break;
    }
    WriteMessage("Encoding failed: " + result.text);
    return 3;
}
