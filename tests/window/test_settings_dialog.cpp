/*
 * Tests the settings dialog opened by the main window's settings button. They check its fixed
 * layout and tab order, that Enter does nothing while Escape cancels, that the main window is
 * disabled exactly while the dialog shows, and that the dialog is centred on the main window. They
 * also cover how Load Default, Cancel, OK and the close box read and write Preferences.ini, whose
 * [Main] and [Default] sections the fixture writes beforehand. A failed save shows an error
 * through MessageBoxSeam, which records message boxes instead of showing them.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "support/PreferencesFixture.h"

using SettingsDialog = PreferencesFixture;

// Equal minimum and maximum sizes make the dialog a fixed 351x332. The table's order is also the
// expected tab order.
TEST_F(SettingsDialog, LayoutCaptionsAndTabOrder) {
    createWindows();
    EXPECT_EQ(SettingForm->windowTitle(), "Settings");
    EXPECT_EQ(SettingForm->size(), QSize(351, 332));
    EXPECT_EQ(SettingForm->minimumSize(), SettingForm->maximumSize());
    struct Control {
        QWidget* widget;
        QString caption;
        int x, y, width;
    };
    const Control controls[] = {
        {SettingForm->chkPreview, "Preview the video when it is splitted.", 64, 8, 193},
        {SettingForm->chkOverwrite, "Overwrite existent output files.", 24, 32, 165},
        {SettingForm->chkoutputdir, "Use the aptotic output directory.", 24, 72, 169},
        {SettingForm->edtOutputDir, QString(), 47, 101, 202},
        {SettingForm->chkExit, "Exit the program when the task is completed.", 24, 190, 238},
        {SettingForm->chkOpenDir, "Open the output directory when the task is completed. ", 24, 158,
         276},
        {SettingForm->chkTurnoff, "Turn off the computer when the task is completed.", 24, 222,
         262},
        {SettingForm->btnDefault, "&Load Default", 16, 291, 89},
        {SettingForm->btnOK, "&OK", 176, 291, 75},
        {SettingForm->btnCancel, "&Cancel", 260, 291, 75},
        {SettingForm->bbtnBrowse, "Browse", 253, 98, 65},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.widget->metaObject()->className() + (" " + c.caption.toStdString()));
        EXPECT_EQ(c.widget->geometry().topLeft(), QPoint(c.x, c.y));
        // Check box captions may run on to the right margin.
        if (qobject_cast<QCheckBox*>(c.widget))
            EXPECT_EQ(c.widget->geometry().right() + 1, 351 - 16);
        else
            EXPECT_EQ(c.widget->width(), c.width);
        if (auto* button = qobject_cast<QAbstractButton*>(c.widget)) {
            EXPECT_EQ(button->text(), c.caption);
        }
        // Every listed control is visible except chkPreview.
        EXPECT_EQ(c.widget->isHidden(), c.widget == SettingForm->chkPreview);
    }
    // Each control must hand focus to the next one in the table.
    for (size_t i = 1; i < std::size(controls); ++i)
        EXPECT_EQ(controls[i - 1].widget->nextInFocusChain(), controls[i].widget) << i;
}

// No push button is a default button, so Return and Enter reach no OK. Escape closes the dialog as
// Cancel does, and the preferences file still does not exist, which shows OK never ran.
TEST_F(SettingsDialog, EnterDoesNothingAndEscapeCancels) {
    createWindows();
    MainForm->tbtnSettings->click();
    SettingForm->btnOK->setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(SettingForm->btnOK, key);
        EXPECT_TRUE(SettingForm->isVisible()) << key;
    }
    for (QPushButton* button : SettingForm->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->text().toStdString();
    QTest::keyClick(SettingForm->btnOK, Qt::Key_Escape);
    EXPECT_FALSE(SettingForm->isVisible());
    EXPECT_TRUE(MainForm->isEnabled());
    EXPECT_FALSE(QFile::exists(appDir() + "Preferences.ini")) << "OK ran";
}

// Each of the three ways of closing must re-enable the main window, so that the next pass starts
// from an enabled one.
TEST_F(SettingsDialog, MainWindowDisabledExactlyWhileShown) {
    createWindows();
    MainForm->show();
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"OK", [] { SettingForm->btnOK->click(); }},
        {"Cancel", [] { SettingForm->btnCancel->click(); }},
        {"close box", [] { SettingForm->close(); }},
    };
    for (const auto& [name, closeDialog] : ways) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(MainForm->isEnabled());
        MainForm->tbtnSettings->click();
        EXPECT_TRUE(SettingForm->isVisible());
        EXPECT_FALSE(MainForm->isEnabled());
        closeDialog();
        EXPECT_FALSE(SettingForm->isVisible());
        EXPECT_TRUE(MainForm->isEnabled());
    }
}

// A distance of up to two pixels is allowed between the two centres to absorb rounding.
TEST_F(SettingsDialog, ShownCentredOnMainWindow) {
    createWindows();
    MainForm->move(40, 30);
    MainForm->show();
    MainForm->tbtnSettings->click();
    const QPoint offset =
        SettingForm->frameGeometry().center() - MainForm->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

// Load Default fills the controls from [Default] without closing the dialog. Cancel then reloads
// them from [Main].
TEST_F(SettingsDialog, LoadDefaultThenCancelRestoresStoredValues) {
    writePreferences(
        "[Main]\nOverwrite=0\nAptotic=0\nOutput Dir=/srv/main/\n\n[Default]\nOverwrite=1\n"
        "Aptotic=1\nOutput Dir=/srv/default/\n");
    createWindows();
    MainForm->tbtnSettings->click();
    SettingForm->btnDefault->click();
    EXPECT_TRUE(SettingForm->chkOverwrite->isChecked());
    EXPECT_EQ(SettingForm->edtOutputDir->text(), "/srv/default/");
    EXPECT_TRUE(SettingForm->isVisible());
    SettingForm->btnCancel->click();
    EXPECT_FALSE(SettingForm->chkOverwrite->isChecked());
    EXPECT_FALSE(SettingForm->chkoutputdir->isChecked());
    EXPECT_EQ(SettingForm->edtOutputDir->text(), "/srv/main/");
}

// The close box keeps the loaded defaults in the controls but writes nothing. Closing the main
// window then writes the controls to [Main], with Preview=1 added. Only the start of the file is
// compared.
TEST_F(SettingsDialog, LoadDefaultThenCloseBoxKeepsDefaultsAndWritesThemAtExit) {
    const QByteArray stored =
        "[Main]\nOverwrite=0\nOutput Dir=/srv/main/\n\n[Default]\nOverwrite=1\n"
        "Output Dir=/srv/default/\n";
    writePreferences(stored);
    createWindows();
    MainForm->show();
    MainForm->tbtnSettings->click();
    SettingForm->btnDefault->click();
    SettingForm->close();
    EXPECT_TRUE(SettingForm->chkOverwrite->isChecked());
    EXPECT_EQ(SettingForm->edtOutputDir->text(), "/srv/default/");
    EXPECT_EQ(preferences(), stored) << "the close box saves nothing";
    MainForm->close();
    EXPECT_TRUE(
        preferences().startsWith("[Main]\nOverwrite=1\nOutput Dir=/srv/default/\nPreview=1\n"))
        << preferences().toStdString();
}

// Cancel resets the main window's profile list to the stored index. OK stores the current index 2,
// so a later Cancel returns to 2 rather than to 1.
TEST_F(SettingsDialog, CancelRestoresStoredProfileAndOKStoresCurrentOne) {
    writeProfiles(4);
    writePreferences("[Main]\nProfile=1\n");
    createWindows();
    MainForm->cmbProfile->setCurrentIndex(3);
    MainForm->tbtnSettings->click();
    SettingForm->btnCancel->click();
    EXPECT_EQ(MainForm->cmbProfile->currentIndex(), 1);

    MainForm->cmbProfile->setCurrentIndex(2);
    MainForm->tbtnSettings->click();
    SettingForm->btnOK->click();
    EXPECT_TRUE(preferences().contains("\nProfile=2\n")) << preferences().toStdString();
    MainForm->cmbProfile->setCurrentIndex(0);
    MainForm->tbtnSettings->click();
    SettingForm->btnCancel->click();
    EXPECT_EQ(MainForm->cmbProfile->currentIndex(), 2);
}

// Each pass starts from the same preferences. startAfresh resets the fixture before the next pass
// creates the windows again.
TEST_F(SettingsDialog, OKCopiesFolderToMainWindowOnlyWhenAptotic) {
    for (const bool aptotic : {true, false}) {
        SCOPED_TRACE(aptotic);
        writePreferences("[Main]\nAptotic=0\n");
        createWindows();
        MainForm->edtOutputDir->setText("/from/source/");
        MainForm->tbtnSettings->click();
        SettingForm->chkoutputdir->setChecked(aptotic);
        SettingForm->edtOutputDir->setText("/srv/fixed/");
        SettingForm->btnOK->click();
        EXPECT_FALSE(SettingForm->isVisible());
        // OK stores the folder in either case, but copies it to the main window only when the
        // aptotic box is checked.
        EXPECT_EQ(MainForm->edtOutputDir->text(), aptotic ? "/srv/fixed/" : "/from/source/");
        EXPECT_TRUE(preferences().contains("\nOutput Dir=/srv/fixed/\n"));
        EXPECT_TRUE(MessageBoxSeam::ShownBoxes().isEmpty());
        startAfresh();
    }
}

// With the preferences file read-only, OK shows one error box. The dialog stays open with the main
// window still disabled, and neither the main window's folder nor the file changes.
TEST_F(SettingsDialog, FailedOKShowsErrorAndKeepsDialogOpen) {
    writePreferences("[Main]\nAptotic=1\nOutput Dir=/srv/old/\n");
    createWindows();
    makePreferencesReadOnly();
    MainForm->show();
    MainForm->tbtnSettings->click();
    SettingForm->edtOutputDir->setText("/srv/new/");
    SettingForm->btnOK->click();
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes()[0].kind, TMessageKind::Error);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes()[0].text, unableToWrite());
    EXPECT_TRUE(SettingForm->isVisible());
    EXPECT_FALSE(MainForm->isEnabled());
    EXPECT_EQ(MainForm->edtOutputDir->text(), "/srv/old/");
    EXPECT_EQ(preferences(), "[Main]\nAptotic=1\nOutput Dir=/srv/old/\n");
}
