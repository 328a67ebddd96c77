/*
 * Builds encoder option text by reading a profile file's row definitions and pairing each row with
 * the value the current profile shows for it.
 */
#include "profiles/OptionAssembly.h"

#include "profiles/CurrentProfile.h"
#include "profiles/OptionRows.h"

// If the file is missing, options is left exactly as passed in.
void BuildEncoderOptions(const QString& profileFile, const TProfile& current, QString& options) {
    if (const std::optional<TProfile> profile = ReadProfile(profileFile))
        options += AssembleOptions(*profile, current);
}

QString RowEncoderOptions(const QString& profileFile, const TProfile& current, TRowGroup group,
                          const QString& rowName) {
    QString options;
    const std::optional<TProfile> profile = ReadProfile(profileFile);
    if (!profile) return options;
    // Each matching row adds its contribution in file order, including duplicate names.
    for (const TProfileRow& row : profile->rows)
        if (row.group == group && row.name.compare(rowName, Qt::CaseInsensitive) == 0)
            options += RowContribution(row, current.Shown(group, row.name));
    return options;
}
