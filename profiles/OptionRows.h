#pragma once

#include <QString>
#include <functional>

#include "profiles/ProfileFile.h"

class TIniFile;

// The value the current profile shows for a row of a group; empty when
// the group holds no such row.
using TShownValue = std::function<QString(TRowGroup group, const QString& row)>;

// A blank, the row's switch, a blank and the value it sends given what is
// shown for it; empty when the row sends nothing.
QString RowContribution(const TIniFile& profile, const QString& row, const QString& shown);

// The switches of the profile's rows, in the order of its row list, each
// with the value the row sends given what is shown for it.
QString AssembleOptions(const TIniFile& profile, const TShownValue& shown);
