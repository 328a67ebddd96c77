/*
 * A small window that asks for a custom output frame size and writes it into the profile editor's
 * "Video Size" row as width "x" height. Its controls are built and its handlers connected, each
 * wrapped in Guarded, when it is constructed. A programmatic show disables the main window. OK
 * checks both texts before writing the size and closing. Every close, whether by OK, Cancel,
 * Escape or the title bar, runs FormClose. FormClose turns a "Custom Size" still shown back into
 * "Original Size" and enables the main window again.
 */
#include "profiles/CustomSize.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "app/Main.h"
#include "platform/logic/Numbers.h"
#include "platform/seams/ErrorBox.h"
#include "platform/seams/MessageBox.h"
#include "platform/widgets/EscapeKey.h"
#include "profiles/OutputSettings.h"

TSizeForm* SizeForm = nullptr;

namespace {

const QString kVideoSize = QStringLiteral("Video Size");

QLineEdit* MakeEdit(QWidget* parent, int x, int y, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(x, y, width, 21);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, int x, int y) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(x, y, 75, 25);
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, int x, int y) {
    auto* label = new QLabel(caption, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

}  // namespace

// Only an "x" directly after the optional blanks and sign gets the "0". For example, " -x1F"
// becomes " -0x1F", while "1x2" is passed on unchanged.
bool IsProperFrameDimension(const QString& text) {
    // A lone "x" prefix means what "0x" means; the shared rule knows "0x".
    QString number = text;
    int i = 0;
    while (i < number.size() && number[i] == ' ') ++i;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    if (i < number.size() && (number[i] == 'x' || number[i] == 'X')) number.insert(i, '0');
    qint32 value = 0;
    return TryParseInt32(number, &value);
}

TSizeForm::TSizeForm() {
    SetUpDialogWindow(this, QStringLiteral("Video Size of output files"), QSize(336, 106));
    if (MainForm) setFont(MainForm->font());
    CreateControls();
    ConnectHandlers();
}

void TSizeForm::CreateControls() {
    Label1 = MakeLabel(this, QStringLiteral("Width:"), 19, 24);
    edtWidth = MakeEdit(this, 56, 20, 81);
    Label2 = MakeLabel(this, QStringLiteral("Height:"), 176, 24);
    edtHeight = MakeEdit(this, 216, 20, 97);
    btnOK = MakeButton(this, QStringLiteral("&OK"), 160, 64);
    btnCancel = MakeButton(this, QStringLiteral("&Cancel"), 248, 64);
}

void TSizeForm::ConnectHandlers() {
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { btnCancelClick(); }));
    CancelOnEscape(this, btnCancel);
}

void TSizeForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show, such as a restore from minimised, skips both the centring and FormShow.
    if (event->spontaneous()) return;
    CentreOn(this, MainForm);
    Guarded([this] { FormShow(); })();
}

void TSizeForm::closeEvent(QCloseEvent* event) {
    // OK writes its size before calling close(), so FormClose sees that size rather than "Custom
    // Size" and keeps it.
    Guarded([this] { FormClose(); })();
    event->accept();
}

void TSizeForm::FormShow() {
    // The editor stays usable: the size belongs to the row being edited there.
    MainForm->setEnabled(false);
}

void TSizeForm::FormClose() {
    // This fires when the user cancels or closes without OK. In that case the row would otherwise
    // keep "Custom Size", a choice with no size behind it.
    if (opSettingForm->ShownValue(TRowGroup::Video, kVideoSize) == QLatin1String("Custom Size"))
        opSettingForm->SetShownValue(TRowGroup::Video, kVideoSize, QStringLiteral("Original Size"));
    MainForm->setEnabled(true);
}

void TSizeForm::btnOKClick() {
    // The width is checked first. On failure the dialog stays open and focus goes to the edit at
    // fault, so OK can simply be pressed again.
    if (!IsProperFrameDimension(edtWidth->text())) {
        ShowMessageBox(this, QStringLiteral("Please specify a proper width for output videos."),
                       QStringLiteral("Incorrect Width"), TMessageKind::Information);
        edtWidth->setFocus();
        return;
    }
    if (!IsProperFrameDimension(edtHeight->text())) {
        ShowMessageBox(this, QStringLiteral("Please specify a proper height for output videos."),
                       QStringLiteral("Incorrect Height"), TMessageKind::Information);
        edtHeight->setFocus();
        return;
    }
    // The texts as typed, not the numbers they stand for; only blanks before
    // the height go, as they would split the size into two encoder arguments.
    QString height = edtHeight->text();
    while (height.startsWith(' ')) height.remove(0, 1);
    // For example, width "640" and height "  480" give "640x480".
    opSettingForm->SetShownValue(TRowGroup::Video, kVideoSize, edtWidth->text() + 'x' + height);
    close();
}

void TSizeForm::btnCancelClick() {
    close();
}
