#pragma once

#include <QString>
#include <exception>

// An error raised by one of our platform components (a file that cannot be
// written, a source the preview cannot open). Handlers let it pass; the
// guard around every event handler shows it in the standard error box.
class EPlatformError final : public std::exception {
public:
    explicit EPlatformError(QString message) : message_(std::move(message)) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return "platform error"; }

private:
    QString message_;
};
