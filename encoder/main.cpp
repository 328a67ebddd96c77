// wmaspi.dll: cuts one section of a video with the system's ffmpeg; an
// exact cut of copied streams is wmaspi-exactcut's work.

#include "encoder/ExactCutStart.h"
#include "encoder/SectionRun.h"

int main(int argc, char** argv) {
    return RunSectionCommand(argc, argv, StartExactCut);
}
