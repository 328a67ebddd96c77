#pragma once

#include <QString>
#include <optional>

#include "profiles/Profile.h"

// The extension of output files, with its dot, from the profile loaded last.
extern QString OutputExtension;

// The profile in file; nothing when the file does not exist.
std::optional<TProfile> ReadProfile(const QString& file);

// Writes the shown values of the profile's rows into the file's rows of the
// same name and group, as saving may: the position of the shown caption as
// Index of a choice row, the shown text as Caption and Value of a text row,
// nothing of a read-only row. Rows that the file does not list, or that the
// profile holds in another form, are not written, and neither is a
// position beyond the file's captions. A missing file stays missing.
void SaveProfileValues(const TProfile& profile, const QString& file);

// Copies source over target, then saves the profile into the copy. Nothing
// when source does not exist.
void SaveProfileValuesAs(const TProfile& profile, const QString& source, const QString& target);
