#include "encoder/Section.h"

#include <QLocale>

#include "platform/logic/Numbers.h"

namespace {

// The program writes the user's separator; people typing by hand write ".".
bool ParseSeconds(const QString& text, double* value) {
    return TryParseFloat(text, LocaleDecimalSeparator(), value) || TryParseFloat(text, '.', value);
}

// -t alone ends a section by counting frames from its first one, so
// sections that meet between two frames share or lose a frame at the seam.
// A trim on the section's own clock gives every frame to exactly one
// section. The trim joins the profile's own filter for the stream, if any;
// streams that are copied or left out cannot take a filter.
void TrimStream(QStringList& options, double length, bool video) {
    if (!TakesFilter(options, video)) return;
    const QStringList filterNames =
        video ? QStringList{"-vf", "-filter:v"} : QStringList{"-af", "-filter:a"};
    int filterAt = -1;
    for (int i = 0; i + 1 < options.size(); ++i)
        if (filterNames.contains(options[i])) filterAt = i + 1;
    const QString trim = QStringLiteral("%1trim=end=%2,%3setpts=PTS-STARTPTS")
                             .arg(video ? "" : "a", FfmpegSeconds(length), video ? "" : "a");
    if (filterAt >= 0)
        options[filterAt] = trim + ',' + options[filterAt];
    else
        options << (video ? "-vf" : "-af") << trim;
}

}  // namespace

QString FfmpegSeconds(double value) {
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString AsFile(const QString& path) {
    return "file:" + path;
}

bool TakesFilter(const QStringList& options, bool video) {
    const QStringList codecNames = video
                                       ? QStringList{"-c", "-codec", "-c:v", "-vcodec", "-codec:v"}
                                       : QStringList{"-c", "-codec", "-c:a", "-acodec", "-codec:a"};
    for (int i = 0; i < options.size(); ++i) {
        if (options[i] == (video ? "-vn" : "-an")) return false;
        if (codecNames.contains(options[i]) && options.value(i + 1) == "copy") return false;
    }
    return true;
}

bool ParseSection(const QStringList& arguments, Section* section, QString* reason) {
    QStringList rest = arguments;
    section->overwrite = !rest.isEmpty() && rest.first() == "-y";
    if (section->overwrite) rest.removeFirst();
    if (rest.size() < 7 || rest[0] != "-i" || rest[2] != "-ss" || rest[4] != "-t") {
        *reason = "Usage: wmaspi.dll -y -i SOURCE -ss START -t LENGTH [OPTIONS...] OUTPUT";
        return false;
    }
    section->source = rest[1];
    if (!ParseSeconds(rest[3], &section->start) || section->start < 0) {
        *reason = "Invalid section start \"" + rest[3] + "\".";
        return false;
    }
    if (!ParseSeconds(rest[5], &section->length) || section->length <= 0) {
        *reason = "Invalid section length \"" + rest[5] + "\".";
        return false;
    }
    section->options = rest.mid(6, rest.size() - 7);
    section->output = rest.last();
    if (section->source.isEmpty() || section->output.isEmpty()) {
        *reason = QStringLiteral("The source and the output file must be named.");
        return false;
    }
    return true;
}

QStringList FfmpegArguments(const Section& section, int progressFd) {
    // -ss before -i seeks the input: its cost does not grow with the offset,
    // and re-encoding still starts on the exact frame.
    QStringList arguments = {"-hide_banner",
                             "-nostdin",
                             "-loglevel",
                             "error",
                             "-nostats",
                             "-progress",
                             "pipe:" + QString::number(progressFd),
                             section.overwrite ? "-y" : "-n",
                             "-ss",
                             FfmpegSeconds(section.start),
                             "-i",
                             AsFile(section.source),
                             "-t",
                             FfmpegSeconds(section.length)};
    // A timecode names the clip's first frame, not the source's.
    if (!section.timecode.isEmpty()) arguments << "-timecode" << section.timecode;
    QStringList options = section.options;
    TrimStream(options, section.length, true);
    TrimStream(options, section.length, false);
    arguments << options << AsFile(section.output);
    return arguments;
}
