/*
 * Finds placeholders in a command's code, describes each as a StoreMap and later puts values in
 * their place. The maps from extractSpecialParams() are what substitute() expects, with values
 * matched to them by position. Replacement goes by the content text, so the stored index is not
 * used here.
 */
#include "core/logic/command/command_params.h"

#include <QRegularExpression>

namespace {

// "." never matches a line break, so neither does a name: CR, LF, U+2028 and U+2029 included.
const QRegularExpression &placeholder()
{
    // The lazy match ends at the first "]}", so "{[$a]} {[$b]}" gives two placeholders instead of
    // one long one.
    static const QRegularExpression pattern(QStringLiteral("\\{\\[\\$([^\\r\\n\\x{2028}\\x{2029}]*?)\\]\\}"));
    return pattern;
}

QString textAt(const StoreMap &map, QLatin1StringView key)
{
    for (const StoreMapEntry &entry : map) {
        if (entry.key.kind() == StoreValue::Kind::Text && entry.key.toText() == key)
            return entry.value.kind() == StoreValue::Kind::Text ? entry.value.toText() : QString();
    }
    return {};
}

} // namespace

std::vector<StoreMap> CommandParams::extractSpecialParams(const QString &code)
{
    std::vector<StoreMap> params;
    QRegularExpressionMatchIterator matches = placeholder().globalMatch(code);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // The end is exclusive: in "ls {[$dir]}" start is 3 and end is 11.
        const StoreMap index{{StoreValue("start"), StoreValue(qint64(match.capturedStart()))},
                             {StoreValue("end"), StoreValue(qint64(match.capturedEnd()))}};
        params.push_back({{StoreValue("index"), StoreValue(index)},
                          {StoreValue("content"), StoreValue(match.captured(0))},
                          {StoreValue("paramName"), StoreValue(match.captured(1))}});
    }
    return params;
}

QString CommandParams::contentOf(const StoreMap &param)
{
    return textAt(param, QLatin1StringView("content"));
}

QString CommandParams::paramNameOf(const StoreMap &param)
{
    return textAt(param, QLatin1StringView("paramName"));
}

QString CommandParams::substitute(QString code, const std::vector<StoreMap> &params, const QStringList &values)
{
    // The first entry replaces every equal placeholder: "{[$a]} {[$a]}" with values x and y
    // becomes "x x". A value that itself contains a later entry's content is replaced in turn.
    for (std::size_t i = 0; i < params.size(); ++i) {
        const QString content = contentOf(params[i]);
        // Replacing an empty string would insert the value between all characters.
        if (!content.isEmpty())
            code.replace(content, values.value(qsizetype(i)));
    }
    return code;
}
