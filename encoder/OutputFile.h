#pragma once

#include <QDateTime>
#include <QString>

struct Section;

// The clip's file as it was before a run, so that what the run wrote, and
// only that, can be taken away again: a file that was there and that the
// run never opened stays.
class OutputFile final {
public:
    explicit OutputFile(const QString& path);

    // A failed cut leaves no partial clip.
    void RemoveIfWritten() const;
    // A stopped cut leaves a clip that plays, or none: one that ffprobe
    // cannot read, that holds no stream, whose video has no frame, or that
    // lacks the video the section asked for, goes.
    void RemoveIfUnplayable(const Section& section) const;

private:
    bool written() const;

    QString path_;
    bool existed_ = false;
    qint64 size_ = 0;
    QDateTime modified_;
};
