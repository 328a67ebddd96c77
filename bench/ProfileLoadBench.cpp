// Loading a profile as the editor does (every key of every row), for the
// largest row count a profile may have, for a shipped profile and for a
// hostile row count, side by side. Run through bench/profile-load-bench.sh.

#include <time.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/logic/IniFile.h"
#include "profiles/Profile.h"

namespace {

QByteArray Rows(const QByteArray& para, int rows) {
    QByteArray text = "[Main]\nType=mp4\nPara=" + para + "\n";
    for (int i = 0; i < rows; ++i)
        text += QByteArray::number(i) + "=Row " + QByteArray::number(i) + "\n";
    for (int i = 0; i < rows; ++i)
        text += "\n[Row " + QByteArray::number(i) +
                "]\nSort=1\nList=1\nCaption=Low,Normal,High,\nValue=28,23,18,\nIndex=1\ncmd=-crf\n";
    return text;
}

double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Median milliseconds of one load, over runs loads, in the thread's CPU
// time: on a shared machine the wall time mostly measures the neighbours.
double LoadMs(const QString& path, int runs) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const double start = CpuMs();
        const TProfile profile = ProfileFromFile(TIniFile(path));
        times.push_back(CpuMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& text) {
    QFile file(dir.path() + '/' + name);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return file.fileName();
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString shipped = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const double large = LoadMs(Write(dir, "large.apf", Rows("1000", 1000)), 31);
    const double hostile = LoadMs(Write(dir, "hostile.apf", Rows("0x7FFFFFFF", 3)), 31);
    std::printf("1000-row profile: %.2f ms CPU (target well under 50 ms)\n", large);
    std::printf("Para=0x7FFFFFFF:  %.3f ms\n", hostile);
    if (!shipped.isEmpty()) {
        const double small = LoadMs(shipped, 31);
        std::printf("shipped profile:  %.3f ms; 1000 rows / shipped = %.1f\n", small,
                    large / small);
    }
    return 0;
}
