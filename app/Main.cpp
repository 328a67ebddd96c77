/*
 * Builds the main window as a fixed 772 by 410 form of absolutely placed widgets, wires their
 * signals and filters key, focus and mouse events for the whole application. The constructor
 * publishes the form in MainForm, then runs CreateControls, ConnectHandlers and FormCreate in that
 * order, so every widget and connection exists before FormCreate runs. CreateControls lays out a
 * preview side and a controls side. The preview side holds the video window over a screen picture,
 * time labels, a track bar and six small image buttons. The controls side holds the tool bar, the
 * source field, the output group, the progress panel, the Start and Cancel circle and the logo.
 * Every handler is reached through a Guarded wrapper.
 */
#include "app/Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "app/Artwork.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/VideoWindow.h"
#include "platform/seams/ErrorBox.h"
#include "platform/widgets/DSTrackBar.h"
#include "platform/widgets/MouseWatcher.h"
#include "source/TimeCode.h"

// Set by the constructor, and cleared by the destructor only while it still points at that form;
// the about box reads it.
TMainForm* MainForm = nullptr;

namespace {

// A negative width sizes the label to its text at (x, y); otherwise the label gets a fixed box 13
// pixels high, inside which align applies.
QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int width = -1,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(align);
    if (width < 0) {
        label->move(x, y);
        label->adjustSize();
    } else {
        label->setGeometry(x, y, width, 13);
    }
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& text, int x, int y, int width) {
    auto* edit = new QLineEdit(text, parent);
    // Every edit is a fixed 19 pixels high, whatever the font.
    edit->setGeometry(x, y, width, 19);
    return edit;
}

TImage* MakeImage(QWidget* parent, int x, int y, int width, int height) {
    auto* image = new TImage(parent);
    image->setGeometry(x, y, width, height);
    return image;
}

QFrame* MakePanel(QWidget* parent, int x, int y, int width, int height) {
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setGeometry(x, y, width, height);
    // The filled background lets a panel hide whatever lies beneath it, as the raised progress
    // panel does over the output group.
    panel->setAutoFillBackground(true);
    return panel;
}

// Screen readers name a field after its label, without the colon.
void NameAfterLabel(QWidget* field, QLabel* label, const QString& name) {
    label->setBuddy(field);
    // Both a buddy link and an explicit accessible name are set; the name leaves out the label's
    // colon.
    field->setAccessibleName(name);
}

}  // namespace

// No maximise hint is given, and with setFixedSize below the window cannot be resized.
TMainForm::TMainForm()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    // Published before the controls and FormCreate run, so anything they reach through MainForm
    // finds this form.
    MainForm = this;
    setFixedSize(772, 410);
    // Centred on the primary screen's available area; with no screen, the window system's
    // placement stands.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    CreateControls();
    ConnectHandlers();
    FormCreate();
}

TMainForm::~TMainForm() {
    // Only cleared if it still points here, so a form that replaced it is not lost.
    if (MainForm == this) MainForm = nullptr;
}

void TMainForm::CreateControls() {
    // Preview side.
    panLeft = MakePanel(this, 0, 0, 399, 410);
    imgScreen = new QLabel(panLeft);
    imgScreen->setGeometry(0, 0, 390, 290);
    imgScreen->setPixmap(ScreenPicture());
    imgBanner = new QLabel(panLeft);
    imgBanner->setGeometry(32, 105, 320, 80);
    imgBanner->setAlignment(Qt::AlignCenter);
    imgBanner->setPixmap(BannerPicture());
    // The video window lies inside the screen picture's frame, over the banner, and starts hidden
    // so the banner shows.
    VideoWindow = new TVideoWindow(panLeft);
    VideoWindow->setGeometry(26, 24, 331, 237);
    VideoWindow->hide();
    labLeft = MakeLabel(panLeft, QStringLiteral("00:00:00"), 16, 292, 80);
    labMiddle = MakeLabel(panLeft, QStringLiteral("00:00:00"), 131, 292, 80, Qt::AlignCenter);
    labRight = MakeLabel(panLeft, QStringLiteral("00:00:00"), 248, 292, 80,
                         Qt::AlignRight | Qt::AlignVCenter);
    tkbProgress = new TDSTrackBar(panLeft);
    tkbProgress->setGeometry(11, 314, 326, 13);
    labCurrent = MakeLabel(panLeft, QStringLiteral("00:00:00"), 333, 316, 50,
                           Qt::AlignRight | Qt::AlignVCenter);
    // The start and end marker labels start empty and hidden.
    labStart = MakeLabel(panLeft, QString(), 16, 332);
    labStart->hide();
    labEnd = MakeLabel(panLeft, QString(), 293, 332);
    labEnd->hide();
    // Buttons are 63 wide and placed edge to edge in two groups of three, with a 9-pixel gap
    // between 194 and 203.
    imgPlay = MakeImage(panLeft, 5, 364, 63, 35);
    imgPause = MakeImage(panLeft, 68, 364, 63, 35);
    imgStop = MakeImage(panLeft, 131, 364, 63, 35);
    imgSelStart = MakeImage(panLeft, 203, 364, 63, 35);
    imgSelEnd = MakeImage(panLeft, 266, 364, 63, 35);
    imgErase = MakeImage(panLeft, 329, 364, 63, 35);

    // Controls side.
    panRight = MakePanel(this, 399, 0, 373, 410);
    ToolBar1 = new QWidget(panRight);
    ToolBar1->setGeometry(0, -2, 372, 94);
    auto makeToolButton = [this](int index, const QString& caption) {
        auto* button = new QToolButton(ToolBar1);
        button->setText(caption);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Buttons are 58 wide and edge to edge; e.g. index 3 starts at 5 + 3 * 58 = 179.
        button->setGeometry(5 + index * 58, 13, 58, 68);
        button->setIconSize(QSize(48, 48));
        return button;
    };
    tbtnOpen = makeToolButton(0, QStringLiteral("Open"));
    tbtnSettings = makeToolButton(1, QStringLiteral("Settings"));
    tbtnPurchase = makeToolButton(2, QStringLiteral("Website"));
    tbtnAbout = makeToolButton(3, QStringLiteral("About"));
    tbtnHelp = makeToolButton(4, QStringLiteral("Help"));

    Label2 = MakeLabel(panRight, QStringLiteral("Source:"), 16, 95);
    edtSource = MakeEdit(panRight, QString(), 58, 92, 300);

    gpbOutput = new QGroupBox(QStringLiteral("Output"), panRight);
    gpbOutput->setGeometry(12, 114, 348, 183);
    rdbStartEnd = new QRadioButton(QStringLiteral("Split the marked rang out."), gpbOutput);
    rdbStartEnd->setGeometry(24, 22, 193, 17);
    rdbStartEnd->setChecked(true);
    Label4 = MakeLabel(gpbOutput, QStringLiteral("Start Time:"), 43, 43);
    edtStart = MakeEdit(gpbOutput, QStringLiteral("00:00:00"), 99, 41, 75);
    Label5 = MakeLabel(gpbOutput, QStringLiteral("End Time:"), 209, 44);
    edtEnd = MakeEdit(gpbOutput, QStringLiteral("00:00:00"), 262, 41, 75);
    rdbEqual = new QRadioButton(QStringLiteral("Split the marked rang to "), gpbOutput);
    rdbEqual->setGeometry(24, 75, 137, 17);
    edtSectionQty = MakeEdit(gpbOutput, QString(), 161, 73, 49);
    Label7 = MakeLabel(gpbOutput, QStringLiteral("equal sections."), 216, 77);
    labLength = MakeLabel(gpbOutput, QStringLiteral("length of the Marked Rang"), 16, 101, 281);
    labLength->setForegroundRole(QPalette::Link);  // the look's blue
    labLength->hide();
    Label10 = MakeLabel(gpbOutput, QStringLiteral("Output Profile:"), 16, 128);
    cmbProfile = new QComboBox(gpbOutput);
    cmbProfile->setGeometry(88, 125, 185, 21);
    BitBtn1 = new QPushButton(QStringLiteral("Detail"), gpbOutput);
    BitBtn1->setGeometry(277, 123, 65, 23);
    Label3 = MakeLabel(gpbOutput, QStringLiteral("Output Path:"), 23, 156);
    edtOutputDir = MakeEdit(gpbOutput, QString(), 88, 154, 185);
    bbtnBrowse = new QPushButton(QStringLiteral("Browse"), gpbOutput);
    bbtnBrowse->setGeometry(277, 151, 65, 23);

    // Spanning 80..297 vertically, the progress panel covers the Source field and the output group
    // (114..297) and starts hidden.
    panProgress = MakePanel(panRight, 6, 80, 360, 217);
    panProgress->hide();
    labProcessing = MakeLabel(panProgress, QString(), 16, 17, 337);
    // Bars run 0..100; their text is off because the labels beside them show the figure.
    auto makeBar = [this](int y) {
        auto* bar = new QProgressBar(panProgress);
        bar->setGeometry(67, y, 241, 17);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
    };
    Label1 = MakeLabel(panProgress, QStringLiteral("Current:"), 24, 42);
    pgbCurrent = makeBar(41);
    labCurProgress = MakeLabel(panProgress, QStringLiteral("%"), 312, 41, 45);
    Label6 = MakeLabel(panProgress, QStringLiteral("Total:"), 34, 81);
    pgbTotal = makeBar(81);
    labTotalProgress = MakeLabel(panProgress, QStringLiteral("%"), 312, 81, 45);
    Label8 = MakeLabel(panProgress, QStringLiteral("Elapsed:"), 20, 116);
    labElapsed = MakeLabel(panProgress, QString(), 67, 116, 100);
    Label9 = MakeLabel(panProgress, QStringLiteral("Remaining:"), 200, 116);
    labRemaining = MakeLabel(panProgress, QString(), 259, 116, 94);

    // Start and Cancel share one place and overlap the decoration. Cancel starts hidden, so one
    // circle shows at a time.
    imgRightBottom = MakeImage(panRight, 112, 311, 263, 99);
    imgStart = MakeImage(panRight, 54, 297, 110, 110);
    imgCancel = MakeImage(panRight, 54, 297, 110, 110);
    imgCancel->hide();
    imgLogo = MakeImage(panRight, 224, 339, 137, 63);
    imgLogo->setCursor(Qt::PointingHandCursor);
    imgLogo->SetHint(QStringLiteral("Visit our Company Website"));

    // The filter graph draws into the video window, and the track bar is given the same graph.
    FilterGraph = new TFilterGraph(this);
    FilterGraph->SetVideoWindow(VideoWindow);
    tkbProgress->SetFilterGraph(FilterGraph);
    // Both timers tick once a second and are not started here.
    tmrPreview = new QTimer(this);
    tmrPreview->setInterval(1000);
    tmrProcess = new QTimer(this);
    tmrProcess->setInterval(1000);

    iglButtons = SmallButtonImages("play", "pause", "stop");
    iglbuttons2 = SmallButtonImages("mark-start", "mark-end", "erase");
    iglStart = CircleImages();
    imlToolbar = ToolbarImages(false);
    imlToolbar2 = ToolbarImages(true);
    // Website takes tool bar image 6, and images 2 and 3 go unused. Each icon pairs the normal
    // image with its greyed copy for the disabled state.
    const std::pair<QToolButton*, int> toolImages[] = {
        {tbtnOpen, 0}, {tbtnSettings, 1}, {tbtnPurchase, 6}, {tbtnAbout, 4}, {tbtnHelp, 5}};
    for (const auto& [button, index] : toolImages) {
        QIcon icon(imlToolbar.Images[index]);
        icon.addPixmap(imlToolbar2.Images[index], QIcon::Disabled);
        button->setIcon(icon);
    }
    const std::pair<TImage*, QString> smallButtons[] = {{imgPlay, "Play"},
                                                        {imgPause, "Pause | Resume"},
                                                        {imgStop, "Stop"},
                                                        {imgSelStart, "Set the Start Time"},
                                                        {imgSelEnd, "Set the End Time"},
                                                        {imgErase, "Remove the selection"}};
    // Index i picks iglButtons for 0..2 and iglbuttons2 for 3..5 and draws up image i % 3; e.g.
    // imgSelEnd (i = 4) draws iglbuttons2 image 1.
    for (int i = 0; i < 6; ++i) {
        const auto& [image, hint] = smallButtons[i];
        image->SetHint(hint);
        image->ActAsButton(image->toolTip());
        (i < 3 ? iglButtons : iglbuttons2).Draw(i % 3, image);
    }
    imgStart->ActAsButton(QStringLiteral("Start"));
    imgCancel->ActAsButton(QStringLiteral("Cancel"));
    imgLogo->ActAsButton(QStringLiteral("Website"));
    // Start shows image 0 and Cancel image 3, the normal state of each.
    iglStart.Draw(0, imgStart);
    iglStart.Draw(3, imgCancel);
    imgRightBottom->SetPicture(DecorationPicture());
    imgLogo->SetPicture(LogoPicture());
    NameControls();
    // The circles and logo are raised above the decoration created before them, and the progress
    // panel is raised last, so it sits on top of the right side.
    imgStart->raise();
    imgCancel->raise();
    imgLogo->raise();
    panProgress->raise();
}

void TMainForm::NameControls() {
    NameAfterLabel(edtSource, Label2, QStringLiteral("Source"));
    NameAfterLabel(edtStart, Label4, QStringLiteral("Start Time"));
    NameAfterLabel(edtEnd, Label5, QStringLiteral("End Time"));
    NameAfterLabel(edtSectionQty, Label7, QStringLiteral("Equal sections"));
    NameAfterLabel(cmbProfile, Label10, QStringLiteral("Output Profile"));
    NameAfterLabel(edtOutputDir, Label3, QStringLiteral("Output Path"));
    NameAfterLabel(pgbCurrent, Label1, QStringLiteral("Current"));
    NameAfterLabel(pgbTotal, Label6, QStringLiteral("Total"));
    tkbProgress->setAccessibleName(QStringLiteral("Position"));
    // The track bar's value, in seconds, is reported as a time code.
    tkbProgress->SetValueTextSource([](int seconds) { return SecondsToTimeCode(seconds); });
}

// The application-wide event filter installed at the end sees the events of every object in the
// program, so eventFilter must check which window they belong to.
void TMainForm::ConnectHandlers() {
    connect(tbtnOpen, &QToolButton::clicked, this, Guarded([this] { tbtnOpenClick(); }));
    connect(tbtnSettings, &QToolButton::clicked, this, Guarded([this] { tbtnSettingsClick(); }));
    connect(tbtnPurchase, &QToolButton::clicked, this, Guarded([this] { tbtnPurchaseClick(); }));
    connect(tbtnAbout, &QToolButton::clicked, this, Guarded([this] { tbtnAboutClick(); }));
    connect(tbtnHelp, &QToolButton::clicked, this, Guarded([this] { tbtnHelpClick(); }));
    connect(imgLogo, &TImage::Click, this, Guarded([this] { imgLogoClick(); }));
    // F1 runs the same handler as the Help button.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, Guarded([this] { tbtnHelpClick(); }));
    // Press and release only swap the up and down pictures; the actions are wired to Click further
    // down.
    for (TImage* image : {imgPlay, imgPause, imgStop, imgSelStart, imgSelEnd, imgErase}) {
        connect(image, &TImage::MouseDown, this,
                Guarded([this, image] { imgSmallButtonMouseDown(image); }));
        connect(image, &TImage::MouseUp, this,
                Guarded([this, image] { imgSmallButtonMouseUp(image); }));
    }
    connect(imgStart, &TImage::MouseMove, this,
            Guarded([this](QPoint position) { imgStartMouseMove(position); }));
    connect(imgStart, &TImage::MouseDown, this, Guarded([this] { imgStartMouseDown(); }));
    connect(imgStart, &TImage::MouseUp, this, Guarded([this] { imgStartMouseUp(); }));
    connect(imgCancel, &TImage::MouseMove, this,
            Guarded([this](QPoint position) { imgCancelMouseMove(position); }));
    connect(imgCancel, &TImage::MouseDown, this, Guarded([this] { imgCancelMouseDown(); }));
    connect(imgCancel, &TImage::MouseUp, this, Guarded([this] { imgCancelMouseUp(); }));
    // A move over any of these background widgets sets both circles back to normal, which catches
    // a pointer that has left the circle image.
    auto* surroundings = new TMouseWatcher(this);
    for (QWidget* widget : {static_cast<QWidget*>(panLeft), static_cast<QWidget*>(imgScreen),
                            static_cast<QWidget*>(panRight), static_cast<QWidget*>(imgRightBottom),
                            static_cast<QWidget*>(gpbOutput), static_cast<QWidget*>(panProgress)})
        surroundings->Watch(widget);
    connect(surroundings, &TMouseWatcher::MouseMove, this,
            Guarded([this] { imgRightBottomMouseMove(); }));
    connect(imgPlay, &TImage::Click, this, Guarded([this] { imgPlayClick(); }));
    connect(imgPause, &TImage::Click, this, Guarded([this] { imgPauseClick(); }));
    connect(imgStop, &TImage::Click, this, Guarded([this] { imgStopClick(); }));
    connect(tkbProgress, &TDSTrackBar::Timer, this, Guarded([this] { tkbProgressTimer(); }));
    connect(tmrPreview, &QTimer::timeout, this, Guarded([this] { tmrPreviewTimer(); }));
    connect(tmrProcess, &QTimer::timeout, this, Guarded([this] { tmrProcessTimer(); }));
    connect(imgStart, &TImage::Click, this, Guarded([this] { imgStartClick(); }));
    connect(imgCancel, &TImage::Click, this, Guarded([this] { imgCancelClick(); }));
    // Only a change by the user counts, as a program-set index runs no handler.
    connect(cmbProfile, &QComboBox::activated, this, Guarded([this](int) { cmbProfileChange(); }));
    connect(bbtnBrowse, &QPushButton::clicked, this, Guarded([this] { bbtnBrowseClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
    connect(imgSelStart, &TImage::Click, this, Guarded([this] { imgSelStartClick(); }));
    connect(imgSelEnd, &TImage::Click, this, Guarded([this] { imgSelEndClick(); }));
    connect(imgErase, &TImage::Click, this, Guarded([this] { imgEraseClick(); }));
    // Keys reach the focused control first; the window's own keys must win
    // over a focused button.
    QCoreApplication::instance()->installEventFilter(this);
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a show the program requested runs FormShow.
    if (!event->spontaneous()) Guarded([this] { FormShow(); })();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // FormCloseQuery may clear canClose to keep the window open.
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        // An ignored close event leaves the window shown.
        event->ignore();
        return;
    }
    Guarded([this] { FormClose(); })();
    event->accept();
    // Other windows (a countdown) may still be visible: the main window's
    // close ends the program all the same.
    QCoreApplication::quit();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry URLs are accepted; any other drag is refused and never reaches
    // dropEvent.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Keys meant for other windows, such as the about box, are left alone.
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget || widget->window() != this) break;
            const auto& key = static_cast<const QKeyEvent&>(*event);
            // The field keeps the key: Enter commits and is passed on.
            if (watched == edtStart) Guarded([this, &key] { edtStartKeyPress(key.key()); })();
            if (watched == edtEnd) Guarded([this, &key] { edtEndKeyPress(key.key()); })();
            bool taken = false;
            // FormKeyDown sees every key in this window after the field hooks; returning true
            // consumes the key before the focused widget gets it.
            Guarded([&] { taken = FormKeyDown(key, QApplication::focusWidget()); })();
            return taken;
        }
        case QEvent::FocusOut: {
            // Leaving the window or opening a context menu is no exit.
            const Qt::FocusReason reason = static_cast<const QFocusEvent&>(*event).reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
            // Leaving a time field for another control runs that field's exit handler.
            if (watched == edtStart) Guarded([this] { edtStartExit(); })();
            if (watched == edtEnd) Guarded([this] { edtEndExit(); })();
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto& mouse = static_cast<const QMouseEvent&>(*event);
            // Only a left release inside the field counts as a click. Positions are in the watched
            // widget's own coordinates, as rect() is.
            if (watched == edtSectionQty && mouse.button() == Qt::LeftButton &&
                edtSectionQty->rect().contains(mouse.position().toPoint()))
                Guarded([this] { edtSectionQtyClick(); })();
            break;
        }
        default:
            break;
    }
    // Unhandled events fall through to the base filter, which returns false, so they go on to
    // their target.
    return QWidget::eventFilter(watched, event);
}

void TMainForm::dropEvent(QDropEvent* event) {
    // URLs that are not local files are dropped, so the list may be empty.
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.append(url.toLocalFile());
    // The drop is accepted whether or not any paths remain.
    event->acceptProposedAction();
    // The paths are captured by value for the handler.
    Guarded([this, paths] { DropFiles(paths); })();
}
