/*
 * Builds request URLs from the base and decides which URLs belong to the service. resolve() joins
 * or takes over a path, adds the query and refuses dot segments, while contains() compares origin
 * and path, which HttpClient relies on before it attaches the token. Both work on encoded text, so
 * an escaped character in an id is not mistaken for a separator.
 */
#include "core/http/service_url.h"

#include <QStringList>

#include <utility>

namespace {
const QString kSeparator = QStringLiteral("/");

QString withoutLeadingSlashes(QString text)
{
    while (text.startsWith(kSeparator))
        text.remove(0, 1);
    return text;
}

QString withoutTrailingSlashes(QString text)
{
    while (text.endsWith(kSeparator))
        text.chop(1);
    return text;
}

QString encodedQuery(const QVariantMap &query)
{
    QStringList pairs;
    for (auto it = query.begin(); it != query.end(); ++it) {
        // Keys and values are encoded separately, so "&" or "=" inside them cannot split a pair:
        // key q with value "a&b" gives "q=a%26b".
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(it.key()) + '='
                                     + QUrl::toPercentEncoding(it.value().toString()));
    }
    return pairs.join(QLatin1Char('&'));
}

// Compares whole segments: "/a/../b" is caught, while "/a/..b" and "/a/v1.2" pass.
bool hasDotSegment(const QUrl &url)
{
    const QStringList segments = url.path(QUrl::FullyEncoded).split(kSeparator);
    return segments.contains(QLatin1String(".")) || segments.contains(QLatin1String(".."));
}

QString normalizedPath(const QUrl &url)
{
    return url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded);
}
}

ServiceUrl::ServiceUrl(QUrl base) : m_base(std::move(base)) {}

Result<QUrl> ServiceUrl::resolve(const QString &path, const QVariantMap &query) const
{
    const bool full = path.startsWith(QLatin1String("http:")) || path.startsWith(QLatin1String("https:"));
    QString text = full ? path : joined(path);
    // A path may bring its own query: "/list?x=1" with y=2 becomes "/list?x=1&y=2".
    if (!query.isEmpty())
        text += (text.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + encodedQuery(query);
    const QUrl url = QUrl::fromEncoded(text.toUtf8());
    if (hasDotSegment(url))
        return Result<QUrl>::failure(QStringLiteral("The path of %1 has a dot segment.").arg(text));
    return url;
}

bool ServiceUrl::contains(const QUrl &url) const
{
    if (url.scheme() != m_base.scheme() || url.host() != m_base.host()
        || effectivePort(url) != effectivePort(m_base))
        return false;
    // A base at the root leaves an empty path here, and then every path on the same origin belongs
    // to the service.
    const QString basePath = withoutTrailingSlashes(normalizedPath(m_base));
    // Dot segments are resolved before comparing, so with base "/api" the path "/api/../user"
    // counts as "/user" and is outside.
    const QString path = normalizedPath(url);
    return basePath.isEmpty() || path == basePath || path.startsWith(basePath + kSeparator);
}

QString ServiceUrl::segment(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

int ServiceUrl::effectivePort(const QUrl &url)
{
    if (url.scheme() == QLatin1String("https"))
        return url.port(443);
    if (url.scheme() == QLatin1String("http"))
        return url.port(80);
    return url.port();
}

QString ServiceUrl::joined(const QString &path) const
{
    return withoutTrailingSlashes(QString::fromUtf8(m_base.toEncoded())) + kSeparator
        + withoutLeadingSlashes(path);
}
