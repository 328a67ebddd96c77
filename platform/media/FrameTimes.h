#pragma once

#include <QString>
#include <memory>
#include <optional>

// The times of a file's video frames, read from its packets around the
// place asked about, without decoding: which frame comes before another
// in a stream whose frames need not be evenly spaced, nor stored in the
// order they are shown. Keeps the file open between questions.
class TFrameTimes final {
public:
    explicit TFrameTimes(const QString& path);
    ~TFrameTimes();
    TFrameTimes(const TFrameTimes&) = delete;
    TFrameTimes& operator=(const TFrameTimes&) = delete;

    // The time of the latest frame shown before the one at `seconds`, both
    // on the player's clock (seconds from the file's start). None before
    // the first frame, or when the file cannot be read.
    std::optional<double> Before(double seconds);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
