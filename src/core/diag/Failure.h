#pragma once

#include <QString>

#include <stdexcept>

namespace velmora::diag {

// A failure of an operation, carrying a readable (Russian) message. Operations throw it where the
// caller's handler writes an error report; anything else derived from std::exception is reported
// the same way.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

// The message of a caught exception as text (what() is UTF-8).
QString messageOf(const std::exception& error);
// The readable type name of a caught exception, for example "velmora::diag::Failure".
QString classNameOf(const std::exception& error);

} // namespace velmora::diag
