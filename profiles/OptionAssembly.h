#pragma once

#include <QString>

// Appends the encoder switches of the profile's rows, with their values
// from the current profile, to options.
void BuildEncoderOptions(const QString& profileFile, QString& options);
