/*
 * Takes the helper's -cut option out of a section's options and picks who cuts it; the exact cut
 * is granted only when the remaining options are exactly -c copy.
 */
#include "encoder/smartcut/CutChoice.h"

#include "encoder/Output.h"
#include "encoder/Section.h"

namespace {

const QString kOption = QStringLiteral("-cut");

}  // namespace

TCutRoute ChooseCut(Section* section) {
    QStringList& options = section->options;
    const int at = options.indexOf(kOption);
    if (at < 0) return TCutRoute::Ffmpeg;
    const QString choice = options.value(at + 1);
    if (choice != "exact" && choice != "keyframe") {
        WriteMessage("Invalid cut \"" + choice + "\": the choices are exact and keyframe.");
        return TCutRoute::Refused;
    }
    // Removed only once the value is valid, so a refused section keeps both;
    // {"-cut","exact","-c","copy"} leaves {"-c","copy"} and is cut exactly.
    options.remove(at, 2);
    if (choice == "keyframe") return TCutRoute::KeyFrame;
    // Encoded streams are cut on their exact frames already.
    if (!options.contains("copy")) return TCutRoute::Ffmpeg;
    if (options != QStringList{"-c", "copy"}) {
        WriteNote(
            QStringLiteral("The exact cut copies every stream unchanged and takes no other "
                           "option; this clip was cut at key frames."));
        return TCutRoute::Ffmpeg;
    }
    return TCutRoute::Exact;
}
