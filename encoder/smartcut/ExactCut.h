#pragma once

#include <QString>

struct Section;

enum class ExactCutOutcome { Done, NotPossible, Failed, Stopped };

struct ExactCutResult final {
    ExactCutOutcome outcome = ExactCutOutcome::Failed;
    QString text;  // why not possible, or what failed
};

// Cuts the section out of the source with every frame of it and no other:
// the packets from the first clean key frame on are copied as they are, the
// frames before it (and at the end, those that B-frames tie to frames after
// the section) are encoded anew to match; audio is copied. H.264 and H.265
// in MP4, MOV and Matroska; anything else is NotPossible before a byte of
// the output is written.
ExactCutResult CutExactly(const Section& section);
