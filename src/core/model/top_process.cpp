/*
 * Turns one JSON record into a TopProcess and decodes its command line for display. A small reader
 * looks members up by key, checks their types and remembers the first mismatch, so the parsing
 * code can fill every field in sequence and test for an error once at the end. Decoding is left
 * until the text is asked for, so a command line that cannot be decoded does not fail the record.
 */
#include "top_process.h"

#include "core/storage/strict_utf8.h"

#include <QByteArray>

#include <cmath>

namespace {

const QString kUndecodable = QStringLiteral("[解析失败]");

// Holds the map by reference, so it must not outlive it. The accessors return nullopt both for an
// absent optional member and for a bad one; the difference is whether error() is set.
class Reader
{
public:
    explicit Reader(const QJsonObject &map) : m_map(map) {}

    std::optional<qint64> whole(const char *key)
    {
        const QJsonValue value = m_map.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        // JSON numbers arrive as doubles, so a whole number is one that truncation leaves
        // unchanged: 12.0 passes, 12.5 is reported as a wrong type.
        if (!value.isDouble() || std::trunc(value.toDouble()) != value.toDouble()) {
            fail(key);
            return std::nullopt;
        }
        return qint64(value.toDouble());
    }
    std::optional<double> number(const char *key)
    {
        const QJsonValue value = m_map.value(QLatin1String(key));
        // Unlike whole() and text(), an absent member is an error here too, which is what makes
        // cpu and mem required.
        if (!value.isDouble()) {
            fail(key);
            return std::nullopt;
        }
        return value.toDouble();
    }
    std::optional<QString> text(const char *key)
    {
        const QJsonValue value = m_map.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isString()) {
            fail(key);
            return std::nullopt;
        }
        return value.toString();
    }
    bool has(const char *key) const { return m_map.contains(QLatin1String(key)); }
    const QString &error() const { return m_error; }

private:
    void fail(const char *key)
    {
        // Later mismatches do not overwrite the first.
        if (m_error.isEmpty())
            m_error = QStringLiteral("top process member %1 has the wrong type").arg(QLatin1String(key));
    }

    const QJsonObject &m_map;
    QString m_error;
};

} // namespace

Result<TopProcess> TopProcess::fromJson(const QJsonObject &map)
{
    Reader read(map);
    if (!read.has("pid") || !read.has("name"))
        return Result<TopProcess>::failure(QStringLiteral("a top process lacks its pid or name"));
    TopProcess process;
    process.pid = read.whole("pid").value_or(0);
    process.name = read.text("name").value_or(QString());
    process.cpu = read.number("cpu").value_or(0);
    process.mem = read.number("mem").value_or(0);
    process.memUsage = read.whole("mem_usage");
    // The key cmd64 wins when both spellings are present.
    process.cmdB64 = read.text(read.has("cmd64") ? "cmd64" : "cmd_b64");
    process.exe = read.text("exe");
    process.state = read.text("state");
    process.threads = read.whole("threads");
    process.ppid = read.whole("ppid");
    process.user = read.text("user");
    process.readBytes = read.whole("read_bytes");
    process.writeBytes = read.whole("write_bytes");
    process.fdCount = read.whole("fd_count");
    if (!read.error().isEmpty())
        return Result<TopProcess>::failure(read.error());
    return process;
}

QString TopProcess::decodedCmd() const
{
    // Aborting on errors matters: the default mode skips invalid characters and would yield wrong
    // bytes instead of a failure.
    const QByteArray::FromBase64Result bytes =
        QByteArray::fromBase64Encoding(cmdB64.value_or(QString()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return kUndecodable;
    return decodeStrictUtf8(*bytes).value_or(kUndecodable);
}
