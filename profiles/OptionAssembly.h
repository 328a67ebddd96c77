#pragma once

#include <QString>

#include "profiles/Profile.h"

// Appends the encoder switches of the profile file's rows, with their
// values from the current profile, to options.
void BuildEncoderOptions(const QString& profileFile, const TProfile& current, QString& options);

// What the profile file's rows of that name (any case) in that group add to
// the option string, by the same rule; empty when they add nothing.
QString RowEncoderOptions(const QString& profileFile, const TProfile& current, TRowGroup group,
                          const QString& rowName);
