#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "profiles/ProfileFile.h"

// One profile row as its file describes it, with the value the user sees.
struct TProfileRow {
    QString name;
    TRowGroup group = TRowGroup::Video;
    // A choice row: the user picks one of the captions.
    bool list = false;
    // Saving never writes the row; a row that is no choice row is fixed.
    bool readOnly = false;
    // Choice row: the captions offered and the switch value of each, by position.
    QStringList captions;
    QStringList values;
    // Any other row: the Value text; a fixed row sends it, whatever it shows.
    QString value;
    // The switch the row sets; none when empty.
    QString cmd;
    // A caption, or any text set for the row (a custom frame size).
    QString shown;

    bool IsFixed() const { return !list && readOnly; }
    bool IsText() const { return !list && !readOnly; }
    // Where the text stands among the captions (first match, any case); -1
    // when it is none of them.
    int IndexOf(const QString& text) const;
    int Index() const { return IndexOf(shown); }
};

// A profile held in memory: the output type and the rows, in the order of
// the file's row list.
struct TProfile {
    QString type = QStringLiteral("mp4");
    std::vector<TProfileRow> rows;

    // The first row of that name (any case) in the group; null when none.
    const TProfileRow* Find(TRowGroup group, const QString& rowName) const;
    TProfileRow* Find(TRowGroup group, const QString& rowName);
    // Empty when the group has no such row.
    QString Shown(TRowGroup group, const QString& rowName) const;
    // Ignored when the group has no such row.
    void SetShown(TRowGroup group, const QString& rowName, const QString& text);
};

// The rows the editor holds before any profile is loaded: empty text rows.
TProfile InitialProfile();

// The profile a file describes, each row showing what loading shows: a
// choice row its caption at Index, any other row its whole Caption. Rows
// that cannot be walked are left out (see WalkProfileRows).
TProfile ProfileFromFile(const TIniFile& file);
