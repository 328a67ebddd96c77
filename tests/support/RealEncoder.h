#pragma once

#include <QString>

#include "support/AppFixture.h"

// Split jobs through the encoder built beside the program, on clips made by
// ffmpeg: the encoder is copied into the test's application folder, with a
// profile "Test" (ffmpeg's defaults, MP4) and an output folder "out/".
// Fails the test when the encoder is missing: it is always built.
class RealEncoderFixture : public AppFixture {
protected:
    void SetUp() override;

    // Runs a job over source with the range and section count given, the
    // source's own duration as the preview reports it.
    void split(const QString& source, const QString& start, const QString& end, int count,
               const QString& options = QString());
    QString output(const QString& name) const { return appDir() + "out/" + name; }
};
