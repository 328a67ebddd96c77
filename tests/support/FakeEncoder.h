#pragma once

#include <QString>

#include "support/AppFixture.h"

// A split job over a stand-in encoder: a shell script installed as the
// encoder in the test's application folder. The script sees the encoder's
// arguments; $out is the output path, which it fills with a small real clip
// of the asked length before the body runs. The source counts as 60 s long,
// the duration runJob gives by default. It logs every command line to
// args.log. Windows are created with a profile "Test", a source file that
// exists, the range 00:00:10 to 00:00:20 and an output folder.
class FakeEncoderFixture : public AppFixture {
protected:
    void SetUp() override;

    // The script's body, run after $out is set and the clip made.
    void installEncoder(const QString& body);
    void runJob(qint32 durationMs = 60000);
    QString outputDir() const { return appDir() + "out/"; }
    QStringList loggedCommandLines() const;
    QStringList shownCaptions() const;
};
