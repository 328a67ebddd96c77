/*
 * Lookup and construction of profiles, which are ordered lists of named rows in three groups. Find
 * matches on group plus case-insensitive name and returns the first hit; Shown and SetShown are
 * built on it and do nothing visible for absent rows. InitialProfile supplies bare rows before any
 * file is loaded, and ProfileFromFile fills every field from a settings file.
 */
#include "profiles/Profile.h"

#include "platform/logic/IniFile.h"

// Matching ignores case and returns the first equal caption, or -1 when none matches.
int TProfileRow::IndexOf(const QString& text) const {
    for (int i = 0; i < captions.size(); ++i)
        if (captions[i].compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const TProfileRow* TProfile::Find(TRowGroup group, const QString& rowName) const {
    for (const TProfileRow& row : rows)
        if (row.group == group && row.name.compare(rowName, Qt::CaseInsensitive) == 0) return &row;
    return nullptr;
}

// The non-const overload reuses the const search. Casting away const is sound here because this
// object is itself non-const.
TProfileRow* TProfile::Find(TRowGroup group, const QString& rowName) {
    return const_cast<TProfileRow*>(std::as_const(*this).Find(group, rowName));
}

QString TProfile::Shown(TRowGroup group, const QString& rowName) const {
    const TProfileRow* row = Find(group, rowName);
    return row ? row->shown : QString();
}

void TProfile::SetShown(TRowGroup group, const QString& rowName, const QString& text) {
    if (TProfileRow* row = Find(group, rowName)) row->shown = text;
}

// Only name and group are set on each row, so these rows carry no switch and no captions.
TProfile InitialProfile() {
    const struct {
        TRowGroup group;
        QStringList names;
    } groups[] = {
        {TRowGroup::Video,
         {"Video Codec", "Video Size", "Bit Rate", "Frame Rate", "Aspect", "Disable Video"}},
        {TRowGroup::Audio,
         {"Audio Codec", "Audio Bitrate", "Sample Rate", "Channels", "Volumn", "Disable Audio"}},
        {TRowGroup::Advanced, {"Bit Exact Algorithms", "Deinterlace"}},
    };
    TProfile profile;
    for (const auto& group : groups)
        for (const QString& name : group.names) {
            TProfileRow row;
            row.name = name;
            row.group = group.group;
            profile.rows.push_back(row);
        }
    return profile;
}

// Rows come out in the order WalkProfileRows visits them.
TProfile ProfileFromFile(const TIniFile& file) {
    TProfile profile;
    profile.type = ProfileKeys::Type(file);
    WalkProfileRows(file, [&](const QString& name, TRowGroup group) {
        TProfileRow row;
        row.name = name;
        row.group = group;
        row.list = ProfileKeys::List(file, name);
        row.readOnly = ProfileKeys::ReadOnly(file, name);
        row.cmd = ProfileKeys::Cmd(file, name);
        const QString caption = ProfileKeys::Caption(file, name);
        // For a choice row, the shown text is picked from the captions by the stored Index. An
        // out-of-range Index falls back to 0. For example, captions "A,B,C" with Index 5 show "A".
        // With no captions, value(0) yields an empty string.
        if (row.list) {
            row.captions = SplitCommaList(caption);
            row.values = SplitCommaList(ProfileKeys::Value(file, name));
            qint32 index = ProfileKeys::Index(file, name);
            if (index < 0 || index >= row.captions.size()) index = 0;
            row.shown = row.captions.value(index);
        } else {
            // For a text row, the file's Value and Caption stay separate: value holds what is
            // sent, and shown holds what the user sees.
            row.value = ProfileKeys::Value(file, name);
            row.shown = caption;
        }
        profile.rows.push_back(std::move(row));
    });
    return profile;
}
