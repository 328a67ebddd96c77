/*
 * Holds the paths of the built encoder helper and its exact-cut companion, and copies both into a
 * folder. The first copy that fails ends the copying and returns false.
 */
#include "support/BuiltEncoder.h"

#include <QFile>
#include <QFileInfo>

const QString BuiltEncoder = QStringLiteral(VANTREL_APP_DIR "/wmaspi.dll");
const QString BuiltExactCut = QStringLiteral(VANTREL_APP_DIR "/wmaspi-exactcut");

bool CopyBuiltEncoder(const QString& folder) {
    for (const QString& program : {BuiltEncoder, BuiltExactCut}) {
        const QString target = folder + QFileInfo(program).fileName();
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(target);
        if (!QFile::copy(program, target)) return false;
    }
    return true;
}
