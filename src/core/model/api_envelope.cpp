/*
 * Decodes a reply body once and answers later questions from the decoded value. fromBody keeps the
 * raw bytes and stores an object, an array or, if parsing fails, plain text; the envelope's fields
 * are then read through member.
 */
#include "core/model/api_envelope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kSignedOutCode = QStringLiteral("401");
}

ApiEnvelope ApiEnvelope::fromBody(const QByteArray &body)
{
    ApiEnvelope envelope;
    envelope.m_body = body;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        envelope.m_decoded = QString::fromUtf8(body);
    else if (document.isObject())
        envelope.m_decoded = document.object();
    else
        envelope.m_decoded = document.array();
    return envelope;
}

// The string "true" or the number 1 does not count as success.
bool ApiEnvelope::success() const
{
    return member("success") == QJsonValue(true);
}

QJsonValue ApiEnvelope::data() const
{
    return member("data");
}

QString ApiEnvelope::message() const
{
    return member("message").toString();
}

QJsonValue ApiEnvelope::code() const
{
    return member("code");
}

bool ApiEnvelope::saysSignedOut() const
{
    return code() == QJsonValue(kSignedOutCode);
}

QJsonValue ApiEnvelope::member(const char *key) const
{
    // Text or an array turns into an empty object here, so success is false and message is empty.
    return m_decoded.toObject().value(QLatin1String(key));
}
