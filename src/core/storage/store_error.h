#pragma once

#include <QString>

#include <stdexcept>

// Raised inside the codec when bytes cannot be read or a value cannot be written;
// the engine turns it into a failed result at its boundary.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
