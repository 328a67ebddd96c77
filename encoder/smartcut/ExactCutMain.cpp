// wmaspi-exactcut: the exact cut of copied streams. wmaspi.dll hands its
// process over to it by exec, with the same command line; a section it
// cannot cut exactly is cut at key frames, as the helper would.

#include "encoder/KeyFrameTimecode.h"
#include "encoder/Output.h"
#include "encoder/Section.h"
#include "encoder/SectionRun.h"
#include "encoder/StopSignals.h"
#include "encoder/smartcut/ExactCut.h"

namespace {

int CutExactlyOrAtKeyFrames(Section& section, char**) {
    // Also a stop held back across the exec that started this program.
    if (StopRequested()) return ReportStopped();
    ExactCutResult result = CutExactly(section);
    // A stop asked for while the source was examined stops the fallback too.
    if (result.outcome == ExactCutOutcome::NotPossible && StopRequested())
        result.outcome = ExactCutOutcome::Stopped;
    switch (result.outcome) {
        case ExactCutOutcome::Done:
            return 0;
        case ExactCutOutcome::NotPossible:
            WriteNote("No exact cut: " + result.text + ". The clip was cut at key frames.");
            // A timecode names the clip's first frame, not the source's.
            section.timecode = KeyFrameCutTimecode(section);
            return -1;
        case ExactCutOutcome::Stopped:
            return ReportStopped();
        case ExactCutOutcome::Failed:
            break;
    }
    WriteMessage("Encoding failed: " + result.text);
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    return RunSectionCommand(argc, argv, CutExactlyOrAtKeyFrames);
}
