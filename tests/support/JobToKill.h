#pragma once

#include <QString>

// The test binary started once more as a program in the middle of a job,
// for the tests that kill a program while its encoder works. Set the
// variable to an application folder holding wmaspi.dll, Profiles/Test.apf
// and source.mkv; the job cuts all of the source into out/ with "Test".
inline const char* const JobToKillVariable = "VANTREL_TEST_JOB_TO_KILL";

// When the variable is set: runs that job, then returns the exit code.
// Otherwise returns -1 at once.
int RunJobToKillIfAsked();
