#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include "app/Main.h"
#include "platform/logic/IniFile.h"
#include "platform/seams/ErrorBox.h"
#include "platform/seams/MessageBox.h"
#include "platform/system/AppEnvironment.h"
#include "platform/system/AppGlobals.h"
#include "platform/system/FfmpegCheck.h"
#include "platform/system/FileHelpers.h"
#include "profiles/ProfileCatalogue.h"
#include "source/SourceCheck.h"

namespace {

// First line of a list file; nothing when it has no lines.
std::optional<QString> FirstLineOf(const QString& listFile) {
    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EPlatformError(QStringLiteral("Cannot open file \"%1\".").arg(listFile));
    const QString text = QString::fromUtf8(file.readAll());
    if (text.isEmpty()) return std::nullopt;
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))).first();
}

QString Unquoted(QString arg) {
    if (arg.size() >= 2 && arg.startsWith('"') && arg.endsWith('"'))
        arg = arg.mid(1, arg.size() - 2);
    return arg;
}

}  // namespace

QString TMainForm::BuildOpenDialogFilter(const QStringList& extensions) {
    QString entries;
    QString patterns;
    for (const QString& e : extensions) {
        const QString label = e.mid(1).toUpper() + " Files (*" + e + ")";
        entries += label + "|*" + e + "|";
        patterns += "*" + e + ";";
    }
    return "All Support Files(" + patterns + ")|" + patterns + "|" + entries +
           "All Files (*.*)|*.*";
}

void TMainForm::FormCreate() {
    AppDir = WithTrailingBackslash(ExecutableFolder());
    SettingsDir = SettingsFolder();
    Guarded([] { GiveUserSettings(AppDir, SettingsDir); })();
    // Files are never written through a linked folder, so a settings folder
    // that is itself a link is used where it really is.
    if (const QString real = QFileInfo(SettingsDir).canonicalFilePath(); !real.isEmpty())
        SettingsDir = WithTrailingBackslash(real);
    EncoderPath = AppDir + "wmaspi.dll";
    SourceLoaded = false;
    panProgress->resize(panProgress->width(), 217);
    // The version is the installation's: the user's copy of the file keeps
    // the one it was copied with.
    AppVersion =
        TIniFile(AppDir + "Preferences.ini").ReadString("Main", "Version", VANTREL_VERSION);
    ProgramName = QStringLiteral("Vantrel MOV Video Splitter");
    // Until the program has a public site, its web page is the help page's
    // "about" section.
    WebsiteAddress = QUrl::fromLocalFile(AppDir + HelpFileName).toString() + "#about";
    HelpFile = AppDir + HelpFileName;
    SetApplicationTitle(ProgramName);
    setWindowTitle(ProgramName + " V" + AppVersion);
    SupportedExtensions = {".avi", ".mpg", ".mpeg", ".mp4", ".wmv", ".mov", ".vob",
                           ".asf", ".mkv", ".webm", ".m4v", ".ts", ".m2ts", ".mts",
                           ".3gp", ".flv", ".ogv"};
    OpenDialog1.Filter = BuildOpenDialogFilter(SupportedExtensions);

    // The steps below do not depend on one another: an error in one is
    // shown and the others still run.
    Guarded([this] { cmbProfile->addItems(ProfileCatalogueNames()); })();
    Guarded([this] {
        const QString arg = Unquoted(FirstCommandLineArgument());
        std::optional<QString> candidate = arg.isEmpty() ? std::nullopt : std::optional(arg);
        if (candidate && ExtractFileExt(arg).toLower() == ".tmp") candidate = FirstLineOf(arg);
        if (candidate && !candidate->isEmpty()) OpenNamedSource(*this, *candidate);
    })();
    setAcceptDrops(true);
    // Said once the window is up; the window is usable without ffmpeg.
    QTimer::singleShot(0, this, Guarded([] {
                           const QString missing = MissingFfmpegMessage();
                           if (!missing.isEmpty()) ShowPlainMessage(missing);
                       }));
}

void TMainForm::DropFiles(const QStringList& paths) {
    if (panProgress->isVisibleTo(this) || paths.isEmpty()) return;
    // The whole name counts, however long.
    const QString name = paths.first();
    OpenNamedSource(*this, name);
}
