#pragma once

#include <QTest>

#include "app/Main.h"
#include "platform/media/FilterGraph.h"
#include "platform/widgets/DSTrackBar.h"
#include "support/AppFixture.h"
#include "support/Media.h"

// The main window with a generated clip loaded, its bar past the first tick
// (so spanning the whole clip) and playback paused, so that nothing but the
// test moves the bar.
class RangeWindow : public AppFixture {
protected:
    void loadPaused(double seconds, int barMax) {
        const QString clip = MakeClip(seconds);
        createWindows();
        MainForm->LoadSource(clip);
        ASSERT_TRUE(
            QTest::qWaitFor([barMax] { return MainForm->tkbProgress->Max() == barMax; }, 10000));
        MainForm->imgPauseClick();
    }

    // For focus: the window shown and active.
    void showActive() {
        MainForm->show();
        MainForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    }
};
