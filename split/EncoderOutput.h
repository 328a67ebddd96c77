#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What an encoder said in one section, fed chunk by chunk as it is read.
// Its lines are of three kinds: progress (holding "time="), notes
// ("note=<text>", things the user should know about a clip that was made)
// and messages (everything else: ffmpeg's error lines, the encoder's own
// reasons for failing).
class TEncoderOutput final {
public:
    // Lines are put together from the bytes and only then decoded: a
    // character whose bytes came in two reads stays whole.
    void Feed(const QByteArray& chunk);
    // After the encoder has ended: what is left is a line of its own.
    void Finish();

    const QStringList& Notes() const { return notes_; }
    const QStringList& Messages() const { return messages_; }

private:
    void TakeLine(const QByteArray& line);

    QByteArray pending_;
    QStringList notes_;
    QStringList messages_;
};

// Why a section's encoder failed, in plain words: its last message line,
// or how it ended when it said nothing. status is its wait status.
QString EncoderFailureReason(const TEncoderOutput& output, int status);
