#pragma once

#include "base/result.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

// The online service's base URL and the URLs of requests made to it.
class ServiceUrl
{
public:
    explicit ServiceUrl(QUrl base);

    const QUrl &base() const { return m_base; }

    // A path that begins with "http:" or "https:" is a full URL and used as it is; any other is
    // joined to the base with one "/". Each query value is sent as its text, percent-encoded.
    // Fails on a "." or ".." segment: sent, it would name another endpoint, and no encoding
    // keeps it one segment.
    Result<QUrl> resolve(const QString &path, const QVariantMap &query = {}) const;

    // Same scheme, host and port, and a path that continues the base's on a segment boundary:
    // "/api" holds "/api/user" but not "/apiary". Only such URLs may see the account's token.
    bool contains(const QUrl &url) const;

    // An id taken from a reply, as one path segment: "/" or "?" inside it cannot reach another
    // endpoint.
    static QString segment(const QString &id);

private:
    static int effectivePort(const QUrl &url);
    QString joined(const QString &path) const;

    QUrl m_base;
};
