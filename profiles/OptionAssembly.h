#pragma once

#include <QString>

#include "profiles/ProfileFile.h"

// Appends the encoder switches of the profile's rows, with their values
// from the current profile, to options.
void BuildEncoderOptions(const QString& profileFile, QString& options);

// What the profile's rows of that name (any case) in that group add to the
// option string, by the same rule; empty when they add nothing.
QString RowEncoderOptions(const QString& profileFile, TRowGroup group, const QString& rowName);
