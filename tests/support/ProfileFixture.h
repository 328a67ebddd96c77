#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

#include "profiles/OutputSettings.h"
#include "support/AppFixture.h"

// The profile that illustrates the file format: a fixed row, choice rows,
// a text row and one row in each group.
inline const QByteArray kExampleProfile = R"([Main]
Type=mp4
Para=6
0=Video Codec
1=Video Size
2=Bit Rate
3=Channels
4=Disable Audio
5=Deinterlace

[Video Codec]
Sort=1
ReadOnly=1
List=0
Caption=MPEG-4
Value=mpeg4
cmd=-vcodec

[Video Size]
Sort=1
List=1
Caption=Original Size,320x240,640x480,Custom Size,
Value=,320x240,640x480,,
Index=0
cmd=-s

[Bit Rate]
Sort=1
List=0
Caption=800k
Value=800k
cmd=-b

[Channels]
Sort=2
List=1
Caption=Mono,Stereo,
Value=1,2,
Index=1
cmd=-ac

[Disable Audio]
Sort=2
List=1
Caption=No,Yes,
Value=,\,
Index=0
cmd=-an

[Deinterlace]
Sort=3
List=1
Caption=No,Yes,
Value=,\,
Index=1
cmd=-deinterlace
)";

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << ('"' + list.join("\", \"") + '"').toStdString() << '}';
}

class ProfileFixture : public AppFixture {
protected:
    QString profilePath(const QString& name) const {
        return appDir() + "Profiles/" + name + ".apf";
    }
    QString writeProfile(const QString& name, const QByteArray& text) const {
        writeFile("Profiles/" + name + ".apf", text);
        return profilePath(name);
    }
    // Writes the profile, creates the windows and loads it.
    QString loadProfile(const QByteArray& text) {
        const QString path = writeProfile("test", text);
        createWindows();
        opSettingForm->LoadProfile(path);
        return path;
    }
};

// The rows of a grid as "name=shown value kind", kind being "choice",
// "fixed" or "text".
QStringList DescribeRows(const TValueListEditor* grid);
QStringList DescribeRows(TRowGroup group);
