/*
 * Tests the Browse buttons of the settings dialog and the main window, which open a folder chooser
 * through FileDialogSeam. The seam answers from a queue filled by QueueAnswer and records each
 * chooser it shows. One test checks that the chosen folder is stored with exactly one trailing
 * separator, that cancelling leaves the field as it was, and that browsing writes no preferences.
 * The other uses TEnabledLog, an event filter that records each EnabledChange with the number of
 * choosers shown so far. It checks which windows are disabled around a chooser.
 */
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <optional>

#include "app/Main.h"
#include "platform/seams/FileDialogs.h"
#include "split/Countdown.h"
#include "support/PreferencesFixture.h"

namespace {

// Records a window's enabled changes with the number of folder choosers
// shown so far, which tells whether a change came before or after one.
class TEnabledLog final : public QObject {
public:
    explicit TEnabledLog(QWidget* window) : window_(window) { window->installEventFilter(this); }
    QList<std::pair<bool, int>> changes;

protected:
    // Returning false lets the window handle the event as usual; the filter only watches.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::EnabledChange)
            changes.append({window_->isEnabled(), int(FileDialogSeam::ShownDialogs().size())});
        return false;
    }

private:
    QWidget* window_;
};

using Changes = QList<std::pair<bool, int>>;

}  // namespace

using SettingsBrowse = PreferencesFixture;

// Each answer goes first to the dialog's button and then to the main window's, each with its own
// queued answer. "/" already ends in a separator, so it is kept as it is.
TEST_F(SettingsBrowse, ChosenFolderGetsOneTrailingSeparator) {
    writePreferences("[Main]\nOutput Dir=/srv/old/\n");
    createWindows();
    const std::pair<std::optional<QString>, QString> cases[] = {
        {QString("/home/u/Videos"), "/home/u/Videos/"},
        {QString("/home/u/Videos/"), "/home/u/Videos/"},
        {QString("/"), "/"},
        {std::nullopt, "/srv/old/"},  // cancelled: unchanged
    };
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(answer.value_or("<cancel>").toStdString());
        SettingForm->edtOutputDir->setText("/srv/old/");
        MainForm->edtOutputDir->setText("/srv/old/");
        FileDialogSeam::QueueAnswer(answer);
        SettingForm->bbtnBrowse->click();
        EXPECT_EQ(SettingForm->edtOutputDir->text(), expected);
        FileDialogSeam::QueueAnswer(answer);
        MainForm->bbtnBrowse->click();
        EXPECT_EQ(MainForm->edtOutputDir->text(), expected);
    }
    const auto& shown = FileDialogSeam::ShownDialogs();
    // Four answers for each of two buttons make eight choosers. Even entries are owned by the
    // settings dialog and odd ones by the main window, matching the click order.
    ASSERT_EQ(shown.size(), 8);
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].kind, FileDialogSeam::Kind::Folder);
        EXPECT_EQ(shown[i].caption, "Select the output directory.");
        EXPECT_EQ(shown[i].owner, i % 2 == 0 ? static_cast<QWidget*>(SettingForm)
                                             : static_cast<QWidget*>(MainForm));
    }
    EXPECT_EQ(preferences(), "[Main]\nOutput Dir=/srv/old/\n") << "browsing writes nothing";
}

// In each change pair, the count shows that the disable comes before the chooser appears and the
// enable comes after it returns. For example, {false, 1} then {true, 2} frames the second chooser.
TEST_F(SettingsBrowse, VisibleWindowsDisabledWhileChooserShows) {
    createWindows();
    MainForm->show();
    TEnabledLog mainLog(MainForm);
    TEnabledLog dialogLog(SettingForm);
    TEnabledLog countdownLog(CountDownForm);  // hidden: left alone

    // From the main window: it is disabled only around the chooser.
    FileDialogSeam::QueueAnswer(std::nullopt);
    MainForm->bbtnBrowse->click();
    EXPECT_EQ(mainLog.changes, (Changes{{false, 0}, {true, 1}}));
    EXPECT_TRUE(dialogLog.changes.isEmpty());

    // From the dialog: the main window, already disabled by the dialog,
    // stays disabled after the chooser.
    MainForm->tbtnSettings->click();
    mainLog.changes.clear();
    FileDialogSeam::QueueAnswer(QString("/tmp"));
    SettingForm->bbtnBrowse->click();
    EXPECT_EQ(dialogLog.changes, (Changes{{false, 1}, {true, 2}}));
    EXPECT_TRUE(mainLog.changes.isEmpty());
    EXPECT_FALSE(MainForm->isEnabled());
    EXPECT_TRUE(SettingForm->isEnabled());
    EXPECT_TRUE(countdownLog.changes.isEmpty());
}
