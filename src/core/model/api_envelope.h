#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// One decoded reply of the online service: {success, data, message, code}. A body that is not
// JSON is kept as text, for the few callers that search the reply's text.
class ApiEnvelope
{
public:
    static ApiEnvelope fromBody(const QByteArray &body);

    // The whole decoded reply: an object for the service's envelope, else what the body held.
    const QJsonValue &decoded() const { return m_decoded; }
    const QByteArray &body() const { return m_body; }

    bool success() const;
    QJsonValue data() const;
    QString message() const;
    QJsonValue code() const;
    // Only the text "401" says so; a number 401 is an ordinary code.
    bool saysSignedOut() const;

private:
    QJsonValue member(const char *key) const;

    QJsonValue m_decoded;
    QByteArray m_body;
};
