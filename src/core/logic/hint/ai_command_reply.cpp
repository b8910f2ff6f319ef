/*
 * Reads a suggested command out of a service reply: it finds the marked block in the text, parses
 * the JSON object inside and builds a hint from two of its fields. A step that finds nothing
 * usable ends with an empty result.
 */
#include "core/logic/hint/ai_command_reply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The reply as text: its data when that is text, else the body as it came.
QString textOf(const ApiEnvelope &reply)
{
    const QJsonValue data = reply.data();
    return data.isString() ? data.toString() : QString::fromUtf8(reply.body());
}

bool isControl(char16_t unit)
{
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

} // namespace

std::optional<ShortcutSearchService::Hint> AiCommandReply::parse(const ApiEnvelope &reply)
{
    // The lazy match stops at the first closing brace followed by the end tag, so nested braces
    // stay inside the capture.
    static const QRegularExpression block(QStringLiteral("<结果>\\s*(\\{[\\s\\S]*?\\})\\s*</结果>"));
    const QRegularExpressionMatch match = block.match(textOf(reply));
    if (!match.hasMatch())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(match.captured(1).toUtf8());
    // Broken JSON gives an empty object here, and its missing values then fail the isString test.
    const QJsonObject object = document.object();
    const QJsonValue command = object.value(QLatin1String("command"));
    const QJsonValue description = object.value(QLatin1String("description"));
    if (!command.isString() || !description.isString())
        return std::nullopt;
    // Line breaks go too, so "ls\n" becomes "ls"; a command of control characters alone ends up
    // empty and gives no hint.
    const QString pasted = withoutControls(command.toString());
    if (pasted.isEmpty())
        return std::nullopt;
    return std::make_shared<ShortcutCommand>(withoutControls(description.toString()), pasted, CommandType::aiRes);
}

QString AiCommandReply::withoutControls(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar unit : text) {
        if (!isControl(unit.unicode()))
            kept.append(unit);
    }
    return kept;
}
