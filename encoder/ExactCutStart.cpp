#include "encoder/ExactCutStart.h"

#include <unistd.h>

#include <QString>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "encoder/Output.h"
#include "encoder/SectionRun.h"
#include "encoder/StopSignals.h"

extern char** environ;

namespace {

const char kExactCut[] = "wmaspi-exactcut";

// Beside the file this process runs, wherever it was started from; empty,
// errno saying why, when that file is not known: never a name looked up in
// the current folder.
std::string ExactCutProgram() {
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return std::string();
    const std::string path(self, size_t(length));
    return path.substr(0, path.rfind('/') + 1) + kExactCut;
}

}  // namespace

int StartExactCut(Section&, char** argv) {
    HoldStopSignals();
    if (StopRequested()) return ReportStopped();
    std::string program = ExactCutProgram();
    if (!program.empty()) {
        std::vector<char*> arguments{program.data()};
        for (char** argument = argv + 1; *argument != nullptr; ++argument)
            arguments.push_back(*argument);
        arguments.push_back(nullptr);
        ::execve(program.c_str(), arguments.data(), environ);
    }
    const int error = errno;
    ReleaseStopSignals();
    WriteNote(QStringLiteral("No exact cut: %1 could not be started (%2). The clip was cut at "
                             "key frames.")
                  .arg(QString::fromStdString(program.empty() ? kExactCut : program),
                       QString::fromLocal8Bit(std::strerror(error))));
    return -1;
}
