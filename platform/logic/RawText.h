#pragma once

#include <QByteArray>
#include <QString>

// Text from files whose bytes need not be UTF-8 (a folder name written on a
// system with another encoding). Each byte that is not part of valid UTF-8
// becomes a lone surrogate U+DC80..U+DCFF, which valid UTF-8 never yields,
// and turns back into the same byte on the way out: such text survives a
// read and a write unchanged instead of becoming U+FFFD.
QString DecodeKeepingBytes(const QByteArray& bytes);
QByteArray EncodeKeepingBytes(const QString& text);
