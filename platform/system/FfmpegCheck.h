#pragma once

#include <QString>

// The encoder helper cuts with the system's ffmpeg. Empty when ffmpeg is on
// the PATH and runs; otherwise the message that names it and says how to
// get it.
QString MissingFfmpegMessage();
