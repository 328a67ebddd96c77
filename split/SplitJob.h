#pragma once

#include <QString>

class TMainForm;

// The job after its checks: the validation of RunSplitJob against the given
// source duration, then every section. Lets tests run a job whatever the
// preview reports.
void RunSplitJobWithDuration(TMainForm& form, const QString& options, qint32 durationMs);
