/*
 * Supplies the built-in key bindings and converts a whole list to and from JSON text. A constant
 * table feeds defaults(), while the schema drives both directions for each element, so a new
 * member must be added to the schema and to the comparison as well as to the class. Reading is all
 * or nothing: the first bad element discards what was read so far.
 */
#include "core/model/shortcut_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <tuple>

namespace {

// Holds only views, flags and a pointer to literals, so the table can be constexpr; defaults()
// makes owning strings from it.
struct DefaultBinding
{
    QLatin1StringView name;
    QStringView description;
    bool ctrl;
    bool shift;
    bool alt;
    const char *targetKey;
};

using S = ShortcutModel;

// The row order is the order of the default list. The flags are ctrl, shift and alt in that order,
// so copy is Ctrl+Shift+C and next_term is Alt+TAB.
constexpr DefaultBinding kDefaults[] = {
    {S::kOpenHelp, u"打开快捷键说明", true, false, false, "F1"},
    {S::kCopy, u"复制终端内容", true, true, false, "C"},
    {S::kPaste, u"粘贴内容到终端", true, true, false, "V"},
    {S::kAllSelect, u"全选终端内容", true, true, false, "A"},
    {S::kAi, u"打开Ai助手", true, false, false, "R"},
    {S::kCopyTerm, u"复制当前终端", true, false, false, "N"},
    {S::kNextTerm, u"切换到下一个标签", false, false, true, "TAB"},
    {S::kPreviousTerm, u"切换到上一个标签", false, false, true, "Q"},
    {S::kCloseTerm, u"关闭当前标签", true, false, false, "W"},
    {S::kFontAddTerm, u"增大字体", true, false, false, "="},
    {S::kFontMinishTerm, u"减小字体", true, false, false, "-"},
};

Result<QList<ShortcutModel>> failure(const QString &error)
{
    return Result<QList<ShortcutModel>>::failure(QStringLiteral("Key bindings: %1").arg(error));
}

} // namespace

const RecordSchema<ShortcutModel> &ShortcutModel::schema()
{
    using F = ShortcutModel;
    // Built once, on the first call, and shared by every later one.
    static const RecordSchema<F> schema("ShortcutModel", {
        recordField<&F::name>("name", kNotStored),
        recordField<&F::description>("description", kNotStored),
        recordField<&F::isCtrlEnabled>("isCtrlEnabled", kNotStored, {.inJson = Missing::Default}),
        recordField<&F::isShiftEnabled>("isShiftEnabled", kNotStored, {.inJson = Missing::Default}),
        recordField<&F::isAltEnabled>("isAltEnabled", kNotStored, {.inJson = Missing::Default}),
        recordField<&F::targetKey>("targetKey", kNotStored, {.inJson = Missing::Default}),
    });
    return schema;
}

QList<ShortcutModel> ShortcutModel::defaults()
{
    QList<ShortcutModel> list;
    for (const DefaultBinding &row : kDefaults) {
        ShortcutModel binding;
        binding.name = row.name;
        binding.description = row.description.toString();
        binding.isCtrlEnabled = row.ctrl;
        binding.isShiftEnabled = row.shift;
        binding.isAltEnabled = row.alt;
        binding.targetKey = QString::fromLatin1(row.targetKey);
        list.append(binding);
    }
    return list;
}

bool ShortcutModel::operator==(const ShortcutModel &other) const
{
    // The tuples hold references, so no string is copied. A field left out here would let
    // differing bindings compare equal.
    const auto fields = [](const ShortcutModel &b) {
        return std::tie(b.name, b.description, b.isCtrlEnabled, b.isShiftEnabled, b.isAltEnabled, b.targetKey);
    };
    return fields(*this) == fields(other);
}

QByteArray ShortcutModel::listToJson(const QList<ShortcutModel> &list)
{
    JsonElements elements;
    for (const ShortcutModel &binding : list)
        elements.emplace_back(binding.toJson());
    return OrderedJson(std::move(elements)).toText();
}

Result<QList<ShortcutModel>> ShortcutModel::listFromJson(const QString &text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    // Tested before the shape, because a failed parse gives a null document, which is no array
    // either, and the parser's own message would be lost.
    if (parseError.error != QJsonParseError::NoError)
        return failure(parseError.errorString());
    if (!document.isArray())
        return failure(QStringLiteral("the text is no JSON array."));
    QList<ShortcutModel> list;
    for (const QJsonValue &element : document.array()) {
        // Every earlier element was appended, so the list's size is the zero-based index of this
        // one: a bad third element is reported as element 2.
        if (!element.isObject())
            return failure(QStringLiteral("element %1 is no JSON object.").arg(list.size()));
        Result<ShortcutModel> binding = fromJson(element.toObject());
        if (!binding)
            return failure(binding.error());
        list.append(std::move(binding).value());
    }
    return list;
}
