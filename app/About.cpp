/*
 * Builds the about box's labels and buttons in one vertical layout, sends every link and the
 * Website button through ShellOpen, and keeps the main window disabled while the box is up. The
 * constructor wires all signals. showEvent centres the box on MainForm and, for a show the program
 * asked for, runs FormShow, which disables MainForm and focuses Close. hideEvent runs FormClose,
 * which enables MainForm again. Both handlers use MainForm without a check, so the box must only
 * be shown or hidden while MainForm exists.
 */
#include "app/About.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/Main.h"
#include "platform/seams/ErrorBox.h"
#include "platform/seams/Shell.h"
#include "platform/system/AppGlobals.h"

// Starts null; the form's instance_ member is built from this pointer and the form itself.
TAboutForm* AboutForm = nullptr;

namespace {

// What the licences of the linked libraries ask to be shown.
const char* const Credits =
    "<b>Built with</b><br>"
    "Qt 6 &mdash; GNU LGPL v3 &mdash; <a href=\"https://www.qt.io/\">www.qt.io</a><br>"
    "libmpv &mdash; GNU LGPL v2.1+ (GPL as built by most distributions) &mdash; "
    "<a href=\"https://mpv.io/\">mpv.io</a><br>"
    "FFmpeg &mdash; GNU LGPL v2.1+ (GPL as built by most distributions) &mdash; "
    "<a href=\"https://ffmpeg.org/\">ffmpeg.org</a>";

// Only the address is HTML-escaped, so text may carry markup of its own; e.g. Link("a&b", "x")
// gives <a href="a&amp;b">x</a>.
QString Link(const QString& address, const QString& text) {
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text);
}

}  // namespace

TAboutForm::TAboutForm() {
    SetUpDialogWindow(this, QStringLiteral("About"), QSize(440, 300));
    // Name and version are escaped so that a < or & in them shows as text inside the rich-text
    // label.
    labName = new QLabel(QStringLiteral("<b style=\"font-size:15px\">%1</b> V%2")
                             .arg(ProgramName.toHtmlEscaped(), AppVersion.toHtmlEscaped()),
                         this);
    labPurpose = new QLabel(
        QStringLiteral("Cuts a marked range out of a video, whole or in equal sections."), this);
    labWebsite = new QLabel(Link(WebsiteAddress, QStringLiteral("About this program")), this);
    btnWebsite = new QPushButton(QStringLiteral("Website"), this);
    labLicence = new QLabel(
        QStringLiteral("Free software under the GNU General Public License, version 3 or later "
                       "(GPL-3.0-or-later), without any warranty. ") +
            Link(QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html"),
                 QStringLiteral("The licence")),
        this);
    labLicence->setWordWrap(true);
    labCredits = new QLabel(QString::fromLatin1(Credits), this);
    labCredits->setWordWrap(true);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setDefault(true);

    // The link takes stretch factor 1, so it absorbs spare width and the Website button stays at
    // its size hint on the right.
    auto* web = new QHBoxLayout;
    web->addWidget(labWebsite, 1);
    web->addWidget(btnWebsite);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->addWidget(labName);
    layout->addWidget(labPurpose);
    layout->addLayout(web);
    layout->addSpacing(10);
    layout->addWidget(labLicence);
    layout->addSpacing(6);
    layout->addWidget(labCredits);
    // The stretch pushes the Close row to the bottom of the box.
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Every link leaves the program through the shell.
    for (QLabel* label : {labWebsite, labLicence, labCredits}) {
        // Rich text is set outright so the anchors render instead of relying on Qt's guess of the
        // format.
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::TextBrowserInteraction);
        // With external opening off, QLabel emits linkActivated instead of opening the link
        // itself, and the handler below passes the address to ShellOpen.
        label->setOpenExternalLinks(false);
        connect(label, &QLabel::linkActivated, this,
                Guarded([](const QString& address) { ShellOpen(address); }));
    }
    connect(btnWebsite, &QPushButton::clicked, this, Guarded([this] { btnWebsiteClick(); }));
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the box the same way Close does; the resulting hide runs FormClose.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
}

void TAboutForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centre over centre: a main window centred at (500, 300) and a 440 by 300 box, whose rect
    // centre is (219, 149), give a top-left of (281, 151).
    if (MainForm) move(MainForm->geometry().center() - rect().center());
    // A spontaneous show comes from the window system, such as a restore from minimised; only a
    // show the program requested disables the main window.
    if (!event->spontaneous()) Guarded([this] { FormShow(); })();
}

void TAboutForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // However the box goes away (Close, Escape, its close box), the main
    // window takes input again.
    if (!event->spontaneous()) Guarded([this] { FormClose(); })();
}

void TAboutForm::FormShow() {
    // Disabling the main window makes the modeless box act as modal for it; FormClose undoes this.
    MainForm->setEnabled(false);
    btnClose->setFocus();
}

void TAboutForm::FormClose() {
    MainForm->setEnabled(true);
}

// Opens the same address as the website link, through the shell.
void TAboutForm::btnWebsiteClick() {
    ShellOpen(WebsiteAddress);
}
