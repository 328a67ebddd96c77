#pragma once

#include <QString>
#include <QStringList>

class TMainForm;

// Why a file named on the command line or dropped cannot be a source;
// empty when it may be opened.
QString UnopenableReason(const QString& path, const QStringList& extensions);

// Says which file could not be opened and why.
void ReportUnopenableSource(TMainForm& form, const QString& path, const QString& reason);

// The command line and drops: the file is opened, or the user is told why
// not.
void OpenNamedSource(TMainForm& form, const QString& path);
