#pragma once

#include <QString>

#include "profiles/Profile.h"

// A blank, the row's switch, a blank and the value it sends given what is
// shown for it; empty when the row sends nothing.
QString RowContribution(const TProfileRow& row, const QString& shown);

// The switches of the profile's rows, in the order of its row list, each
// with the value it sends given what the current profile shows for the row
// of that name and group (empty when it holds none).
QString AssembleOptions(const TProfile& profile, const TProfile& current);
