/*
 * Copies a server request into a value that stays usable after the server has dropped its own, and
 * reads parts of it on demand. `from` takes the copy, and route matching then works on its
 * upper-case method and decoded segments. `json` and `form` parse the kept body anew on each call
 * and give an empty result for a body they cannot read.
 */
#include "fake_online_request.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QRegularExpression>

namespace {
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
const QByteArray kPartHeadEnd = QByteArrayLiteral("\r\n\r\n");

QByteArray methodName(QHttpServerRequest::Method method)
{
    const QMetaEnum names = QMetaEnum::fromType<QHttpServerRequest::Method>();
    // The enum key is spelled like `Get`, whereas routes are registered as `GET`, and the two are
    // compared exactly.
    return QByteArray(names.valueToKey(int(method))).toUpper();
}

QByteArray boundaryOf(const QByteArray &contentType)
{
    // The quotes are optional, so `boundary=abc` and `boundary="abc"` both give `abc`.
    static const QRegularExpression boundary(QStringLiteral("boundary=\"?([^\";]+)\"?"));
    const QRegularExpressionMatch match = boundary.match(QString::fromLatin1(contentType));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

// One part: its headers, a blank line, its content.
void addFormField(const QByteArray &part, QMap<QString, QString> &fields)
{
    static const QRegularExpression name(QStringLiteral("name=\"([^\"]*)\""));
    const qsizetype headEnd = part.indexOf(kPartHeadEnd);
    // Without a blank line there is no telling headers from content, so the part is skipped.
    if (headEnd < 0)
        return;
    const QRegularExpressionMatch match = name.match(QString::fromUtf8(part.left(headEnd)));
    if (match.hasMatch())
        fields.insert(match.captured(1), QString::fromUtf8(part.mid(headEnd + kPartHeadEnd.size())));
}
}

FakeOnlineRequest FakeOnlineRequest::from(const QHttpServerRequest &request)
{
    FakeOnlineRequest seen;
    seen.method = methodName(request.method());
    seen.path = request.url().path(QUrl::FullyEncoded);
    // The path is split before decoding, so an encoded slash stays inside its segment: `/a%2Fb/c`
    // gives `a/b` and `c`. Empty segments are dropped, which makes a trailing slash irrelevant to
    // routing.
    for (const QString &segment : seen.path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        seen.segments << QUrl::fromPercentEncoding(segment.toLatin1());
    seen.query = request.query();
    seen.headers = request.headers();
    seen.body = request.body();
    return seen;
}

std::optional<QByteArray> FakeOnlineRequest::header(const QByteArray &name) const
{
    // The first header of that name wins if there are several.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

QString FakeOnlineRequest::queryValue(const QString &key) const
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

QJsonObject FakeOnlineRequest::json() const
{
    // Malformed JSON, or a body whose top level is an array, gives an empty object.
    return QJsonDocument::fromJson(body).object();
}

QMap<QString, QString> FakeOnlineRequest::form() const
{
    QMap<QString, QString> fields;
    const QByteArray boundary = boundaryOf(header("Content-Type").value_or(QByteArray()));
    if (boundary.isEmpty())
        return fields;
    const QByteArray delimiter = "--" + boundary;
    qsizetype start = body.indexOf(delimiter);
    while (start >= 0) {
        // Steps over the delimiter line. With boundary `b` the delimiter `--b` has 3 bytes and the
        // line end 2, so the first part of a body begins at offset 5.
        start += delimiter.size() + kLineEnd.size();
        // The line end before a delimiter belongs to the delimiter, so it is searched for with it
        // and kept out of the field's value.
        const qsizetype end = body.indexOf(kLineEnd + delimiter, start);
        // After the closing delimiter no other one follows, and this is where the loop normally
        // ends.
        if (end < 0)
            break;
        addFormField(body.mid(start, end - start), fields);
        // Skipping the line end puts `start` on the next delimiter, as at the top of the loop.
        start = end + kLineEnd.size();
    }
    return fields;
}
