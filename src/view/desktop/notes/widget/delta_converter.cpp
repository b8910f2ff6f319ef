/*
 * Turns Quill deltas into the blocks and formats of a QTextDocument and back. parse checks the
 * JSON, then load or insert writes it: charFormat styles runs of text and applyLine styles the
 * block that a newline ends. toDelta walks the blocks in order and gathers the operations in an
 * OpList. What the visible formatting cannot express exactly is kept beside it in custom format
 * properties, so it can be written out again. The setters at the end keep both sides in step.
 */
#include "view/desktop/notes/widget/delta_converter.h"

#include <QFontInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>

#include <array>

namespace {

const QString kInsert = QStringLiteral("insert");
const QString kAttributes = QStringLiteral("attributes");
const QString kNewline = QStringLiteral("\n");

const QString kBold = QStringLiteral("bold");
const QString kItalic = QStringLiteral("italic");
const QString kUnderline = QStringLiteral("underline");
const QString kStrike = QStringLiteral("strike");
const QString kCode = QStringLiteral("code");
const QString kScript = QStringLiteral("script");
const QString kColor = QStringLiteral("color");
const QString kBackground = QStringLiteral("background");
const QString kLink = QStringLiteral("link");
const QString kSize = QStringLiteral("size");
const QString kHeader = QStringLiteral("header");
const QString kList = QStringLiteral("list");
const QString kIndent = QStringLiteral("indent");
const QString kCodeBlock = QStringLiteral("code-block");
const QString kBlockquote = QStringLiteral("blockquote");
const QString kImage = QStringLiteral("image");

const QString kOrdered = QStringLiteral("ordered");
const QString kBullet = QStringLiteral("bullet");
const QString kChecked = QStringLiteral("checked");
const QString kUnchecked = QStringLiteral("unchecked");

// The attributes that charFormat and inlineAttributes handle; any other is carried along unread. A
// key added here without code in both functions would be lost on saving. The arrays stand below
// the strings because they copy them during initialisation.
const std::array kInlineKeys = {kBold, kItalic, kUnderline, kStrike, kCode, kScript, kColor, kBackground, kLink, kSize};
const std::array kLineKeys = {kHeader, kList, kIndent, kCodeBlock, kBlockquote};

// Shown behind code blocks in both UI themes.
const QColor kCodeBlockShade(128, 128, 128, 40);
constexpr qreal kQuoteMargin = 16;
const QString kMonospace = QStringLiteral("monospace");

template <size_t N>
bool isKnown(const std::array<QString, N> &keys, const QString &key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Gives any JSON value as text that fits into a string property of a format; expand is the way
// back.
QString compact(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // A scalar goes into a one-element array and comes out again.
    const QString wrapped = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    return wrapped.mid(1, wrapped.size() - 2);
}

// Wraps the text in brackets so that scalars parse too. Empty or unreadable text leaves an empty
// array and gives null, which callers turn into an empty object.
QJsonValue expand(const QString &text)
{
    const QJsonDocument wrapped = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(text).toUtf8());
    return wrapped.array().isEmpty() ? QJsonValue() : wrapped.array().first();
}

// Collects the attributes that the converter does not know at this level, line or inline, so that
// they survive loading and saving.
QJsonObject others(const QJsonObject &attributes, bool line)
{
    QJsonObject rest;
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        const bool known = line ? isKnown(kLineKeys, it.key()) : isKnown(kInlineKeys, it.key());
        if (!known)
            rest.insert(it.key(), it.value());
    }
    return rest;
}

void mergeOthers(QJsonObject &attributes, const QTextFormat &format, int property)
{
    const QJsonObject rest = expand(format.stringProperty(property)).toObject();
    for (auto it = rest.begin(); it != rest.end(); ++it) {
        // What was read from the live format wins over what was kept at loading.
        if (!attributes.contains(it.key()))
            attributes.insert(it.key(), it.value());
    }
}

// Quill writes colours as "#rrggbb" or as CSS "rgb(r, g, b)".
QColor parseColor(const QString &text)
{
    // "rgb(230, 0, 0)" is captured as 230, 0 and 0, while the optional fourth number is an opacity
    // from 0 to 1. Text that does not match goes to QColor, which gives an invalid colour for what
    // it cannot read.
    static const QRegularExpression rgb(
        QStringLiteral(R"(^\s*rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*(?:,\s*([\d.]+)\s*)?\)\s*$)"));
    const QRegularExpressionMatch match = rgb.match(text);
    if (!match.hasMatch())
        return QColor::fromString(text);
    QColor color(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (match.hasCaptured(4))
        color.setAlphaF(match.captured(4).toDouble());
    return color;
}

// Stores the brush that is drawn and, beside it, the delta's own spelling. A colour that cannot be
// read sets neither.
void setColor(QTextCharFormat &format, int brushProperty, int textProperty, const QJsonValue &value)
{
    const QColor color = parseColor(value.toString());
    if (!color.isValid())
        return;
    format.setProperty(brushProperty, QBrush(color));
    format.setProperty(textProperty, value.toString());
}

void readColor(QJsonObject &attributes, const QString &key, const QTextCharFormat &format, int brushProperty,
               int textProperty)
{
    if (!format.hasProperty(brushProperty) || format.brushProperty(brushProperty).style() == Qt::NoBrush)
        return;
    const QColor color = format.brushProperty(brushProperty).color();
    const QString text = format.stringProperty(textProperty);
    // The original spelling is used while it still names the brush's colour. With "rgb(230, 0, 0)"
    // kept and the brush unchanged, that text is written; once the text is recoloured to blue, the
    // brush differs and its "#rrggbb" name is written instead.
    attributes.insert(key, !text.isEmpty() && parseColor(text) == color ? text : color.name());
}

// Builds the format for a run of text from its inline attributes. baseSize is the document's
// normal size in points, which named sizes are multiplied from.
QTextCharFormat charFormat(const QJsonObject &attributes, qreal baseSize)
{
    QTextCharFormat format;
    if (attributes.value(kBold).toBool())
        format.setFontWeight(QFont::Bold);
    if (attributes.value(kItalic).toBool())
        format.setFontItalic(true);
    if (attributes.value(kUnderline).toBool())
        format.setFontUnderline(true);
    if (attributes.value(kStrike).toBool())
        format.setFontStrikeOut(true);
    if (attributes.value(kCode).toBool())
        DeltaConverter::setInlineCode(format, true);
    const QString script = attributes.value(kScript).toString();
    if (script == QLatin1String("sub"))
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    else if (script == QLatin1String("super"))
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (attributes.contains(kColor))
        setColor(format, QTextFormat::ForegroundBrush, DeltaConverter::ColorText, attributes.value(kColor));
    if (attributes.contains(kBackground))
        setColor(format, QTextFormat::BackgroundBrush, DeltaConverter::BackgroundText, attributes.value(kBackground));
    if (const QString link = attributes.value(kLink).toString(); !link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(link);
    }
    DeltaConverter::setSize(format, attributes.value(kSize).toString(), baseSize);
    // Set only when something is left over, so that plain text gets no needless property and its
    // fragments can still merge.
    if (const QJsonObject rest = others(attributes, false); !rest.isEmpty())
        format.setProperty(DeltaConverter::OtherInline, compact(rest));
    return format;
}

// The reverse of charFormat. It also recognises formatting that was not set through this
// converter, such as a heavy weight or a fixed-pitch font.
QJsonObject inlineAttributes(const QTextCharFormat &format)
{
    QJsonObject attributes;
    // Anything heavier than Medium counts, so semi-bold text is written as bold too.
    if (format.fontWeight() > QFont::Medium)
        attributes.insert(kBold, true);
    if (format.fontItalic())
        attributes.insert(kItalic, true);
    // The underline of a link is taken as part of the link's look and not written as an attribute.
    if (format.fontUnderline() && !format.isAnchor())
        attributes.insert(kUnderline, true);
    if (format.fontStrikeOut())
        attributes.insert(kStrike, true);
    if (format.boolProperty(DeltaConverter::InlineCode) || format.fontFixedPitch())
        attributes.insert(kCode, true);
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        attributes.insert(kScript, QStringLiteral("sub"));
    else if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        attributes.insert(kScript, QStringLiteral("super"));
    readColor(attributes, kColor, format, QTextFormat::ForegroundBrush, DeltaConverter::ColorText);
    readColor(attributes, kBackground, format, QTextFormat::BackgroundBrush, DeltaConverter::BackgroundText);
    if (format.isAnchor() && !format.anchorHref().isEmpty())
        attributes.insert(kLink, format.anchorHref());
    // Only the named size is written; a point size without it leaves no trace in the delta.
    if (const QString size = format.stringProperty(DeltaConverter::SizeText); !size.isEmpty())
        attributes.insert(kSize, size);
    mergeOthers(attributes, format, DeltaConverter::OtherInline);
    return attributes;
}

// Checked and unchecked lines count as one kind, so a checklist with both stays a single list; the
// block's marker tells them apart.
QString listKind(const QString &list)
{
    return list == kChecked || list == kUnchecked ? QStringLiteral("check") : list;
}

// The style repeats every three levels: ordered lists go decimal, letters, roman, and level 3 is
// decimal again.
QTextListFormat::Style listStyle(const QString &list, int level)
{
    if (list == kOrdered) {
        static constexpr std::array styles = {QTextListFormat::ListDecimal, QTextListFormat::ListLowerAlpha,
                                              QTextListFormat::ListLowerRoman};
        return styles[level % styles.size()];
    }
    static constexpr std::array styles = {QTextListFormat::ListDisc, QTextListFormat::ListCircle,
                                          QTextListFormat::ListSquare};
    return styles[level % styles.size()];
}

// The lists that the following list lines join: one per indent, while lines of lists follow
// each other. A shallower line ends the deeper lists, so their numbering starts again.
class ListRun
{
public:
    void add(QTextCursor &cursor, const QString &list, int level)
    {
        const QString kind = listKind(list);
        // Cuts off the lists deeper than this line. After lines at levels 0, 1 and 2, a line at
        // level 0 leaves one entry, and the next line at level 1 starts a new list.
        m_lists.resize(std::min<qsizetype>(m_lists.size(), level + 1));
        // The pointer is null for a level that was skipped, as when a run begins at level 2. A
        // different kind at the same level also starts a new list.
        if (m_lists.size() == level + 1 && m_lists[level].first && m_lists[level].second == kind) {
            m_lists[level].first->add(cursor.block());
            return;
        }
        QTextListFormat format;
        format.setStyle(listStyle(list, level));
        // Qt counts list indents from 1 and Quill from 0; lineAttributes takes the 1 off again.
        format.setIndent(level + 1);
        m_lists.resize(level + 1);
        m_lists[level] = {cursor.createList(format), kind};
    }
    void end() { m_lists.clear(); }

private:
    QList<std::pair<QTextList *, QString>> m_lists;
};

void applyLine(QTextCursor &cursor, const QJsonObject &attributes, ListRun &lists)
{
    QTextBlockFormat format;
    if (const int header = attributes.value(kHeader).toInt(); header > 0)
        format.setHeadingLevel(header);
    // The value may be true or a string such as a language name, so it is kept as JSON text and
    // not reduced to a flag.
    if (attributes.contains(kCodeBlock))
        DeltaConverter::setCodeBlock(format, compact(attributes.value(kCodeBlock)));
    if (attributes.value(kBlockquote).toBool())
        DeltaConverter::setBlockquote(format, true);
    const QString list = attributes.value(kList).toString();
    const int indent = attributes.value(kIndent).toInt();
    // In a list the indent is the list level and goes to ListRun, so the block itself is not
    // indented as well.
    if (list.isEmpty() && indent > 0)
        format.setIndent(indent);
    if (list == kChecked)
        format.setMarker(QTextBlockFormat::MarkerType::Checked);
    else if (list == kUnchecked)
        format.setMarker(QTextBlockFormat::MarkerType::Unchecked);
    // Inline attributes on a newline end up here too. For bold "a\nb" the newline keeps its bold,
    // and toDelta can join all three pieces into one insert.
    if (const QJsonObject rest = others(attributes, true); !rest.isEmpty())
        format.setProperty(DeltaConverter::OtherLine, compact(rest));
    // This replaces the whole block format, list membership included, so it has to come before the
    // line is added to its list.
    cursor.setBlockFormat(format);
    if (list.isEmpty())
        lists.end();
    else
        lists.add(cursor, list, indent);
}

// The reverse of applyLine: reads one block's format and list into the attributes of the newline
// that ends it.
QJsonObject lineAttributes(const QTextBlock &block)
{
    QJsonObject attributes;
    const QTextBlockFormat format = block.blockFormat();
    if (format.headingLevel() > 0)
        attributes.insert(kHeader, format.headingLevel());
    if (const QTextList *list = block.textList()) {
        const QTextListFormat listFormat = list->format();
        QString kind = kBullet;
        // Markers are tested before the style, because checklists are drawn with bullet styles and
        // would pass for plain bullets.
        if (format.marker() == QTextBlockFormat::MarkerType::Checked)
            kind = kChecked;
        else if (format.marker() == QTextBlockFormat::MarkerType::Unchecked)
            kind = kUnchecked;
        else if (listFormat.style() == QTextListFormat::ListDecimal || listFormat.style() == QTextListFormat::ListLowerAlpha
                 || listFormat.style() == QTextListFormat::ListUpperAlpha
                 || listFormat.style() == QTextListFormat::ListLowerRoman
                 || listFormat.style() == QTextListFormat::ListUpperRoman)
            kind = kOrdered;
        attributes.insert(kList, kind);
        // Indent 1 is the top level and is left out; indent 3 is written as 2.
        if (listFormat.indent() > 1)
            attributes.insert(kIndent, listFormat.indent() - 1);
    } else if (format.indent() > 0) {
        attributes.insert(kIndent, format.indent());
    }
    if (format.hasProperty(DeltaConverter::CodeBlock))
        attributes.insert(kCodeBlock, expand(format.stringProperty(DeltaConverter::CodeBlock)));
    else if (format.nonBreakableLines())
        attributes.insert(kCodeBlock, true);
    if (format.boolProperty(DeltaConverter::Blockquote))
        attributes.insert(kBlockquote, true);
    mergeOthers(attributes, format, DeltaConverter::OtherLine);
    return attributes;
}

QJsonObject op(const QJsonValue &insert, const QJsonObject &attributes)
{
    QJsonObject made{{kInsert, insert}};
    if (!attributes.isEmpty())
        made.insert(kAttributes, attributes);
    return made;
}

// Adds an operation as Quill does: a text insert with the attributes of the text before it
// joins that one.
class OpList
{
public:
    void pushText(const QString &text, const QJsonObject &attributes)
    {
        if (text.isEmpty())
            return;
        // "Title" and a newline without attributes become the single insert "Title\n"; a newline
        // with a header attribute starts a new operation.
        if (m_pendingText && m_pendingAttributes == attributes) {
            m_text += text;
            return;
        }
        flush();
        m_pendingText = true;
        m_text = text;
        m_pendingAttributes = attributes;
    }
    void pushEmbed(const QJsonValue &embed, const QJsonObject &attributes)
    {
        // The waiting text is written first to keep the order. Embeds are not joined, even when
        // they are equal.
        flush();
        m_ops.append(op(embed, attributes));
    }
    // Writes the last waiting text and moves the list out, so it is the final call on an OpList.
    QJsonArray take()
    {
        flush();
        return std::move(m_ops);
    }

private:
    void flush()
    {
        if (m_pendingText)
            m_ops.append(op(m_text, m_pendingAttributes));
        m_pendingText = false;
    }

    QJsonArray m_ops;
    bool m_pendingText = false;
    QString m_text;
    QJsonObject m_pendingAttributes;
};

void readFragment(OpList &ops, const QTextFragment &fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    const QJsonObject attributes = inlineAttributes(format);
    QString text = fragment.text();
    // A soft line break within a block becomes a newline in the inserted text.
    text.replace(QChar::LineSeparator, QChar(u'\n'));
    const bool isEmbed = format.hasProperty(DeltaConverter::Embed) || format.isImageFormat();
    if (!isEmbed) {
        // Without an embed format the placeholder character stands for nothing and must not reach
        // the delta as text.
        text.remove(QChar(DeltaConverter::kEmbedChar));
        return ops.pushText(text, attributes);
    }
    // An image that was not loaded from a delta has no Embed property; its name is written as an
    // image embed.
    const QJsonValue embed = format.hasProperty(DeltaConverter::Embed)
                                 ? expand(format.stringProperty(DeltaConverter::Embed))
                                 : QJsonValue(QJsonObject{{kImage, format.toImageFormat().name()}});
    // Neighbouring embeds with the same format share one fragment, so two equal images arrive as
    // two characters and need an operation each.
    for (const QChar c : text) {
        if (c == QChar(DeltaConverter::kEmbedChar))
            ops.pushEmbed(embed, attributes);
        else
            ops.pushText(QString(c), attributes);
    }
}

} // namespace

Result<QJsonArray> DeltaConverter::parse(const QString &content)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content.toUtf8(), &error);
    // Empty text fails here, while "[]" is a valid delta without operations.
    if (error.error != QJsonParseError::NoError)
        return Result<QJsonArray>::failure(error.errorString());
    // Quill also stores the form {"ops": [...]}.
    const QJsonArray ops = document.isObject() ? document.object().value(QStringLiteral("ops")).toArray() : document.array();
    if (!document.isArray() && !document.object().value(QStringLiteral("ops")).isArray())
        return Result<QJsonArray>::failure(QStringLiteral("not a list of operations"));
    for (const QJsonValue &value : ops) {
        const QJsonObject object = value.toObject();
        const QJsonValue insert = object.value(kInsert);
        // A delta that describes a document consists of inserts, so retain and delete operations
        // are refused. insert relies on these checks and converts the values without testing them
        // again.
        if (!value.isObject() || !(insert.isString() || insert.isObject()))
            return Result<QJsonArray>::failure(QStringLiteral("an operation that inserts nothing"));
        if (object.contains(kAttributes) && !object.value(kAttributes).isObject())
            return Result<QJsonArray>::failure(QStringLiteral("attributes that are no object"));
    }
    return ops;
}

// Writes the operations at the cursor. A line's attributes sit on its newline, so text goes in
// first and its block is formatted when the newline is reached: for "Title" and then "\n" with
// header 1, the second operation makes the block holding "Title" a heading.
void DeltaConverter::insert(QTextCursor &cursor, const QJsonArray &ops)
{
    const qreal baseSize = basePointSize(*cursor.document());
    ListRun lists;
    // Groups all the edits into one undo step.
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < ops.size(); ++i) {
        const QJsonObject object = ops.at(i).toObject();
        const QJsonObject attributes = object.value(kAttributes).toObject();
        const QJsonValue insert = object.value(kInsert);
        if (insert.isObject()) {
            QTextCharFormat format = charFormat(attributes, baseSize);
            // The whole embed object is kept on a single placeholder character, from which
            // readFragment restores it.
            format.setProperty(Embed, compact(insert));
            cursor.insertText(QString(QChar(kEmbedChar)), format);
            continue;
        }
        const QString text = insert.toString();
        const QTextCharFormat format = charFormat(attributes, baseSize);
        const bool lastOp = i == ops.size() - 1;
        qsizetype start = 0;
        // After a newline at the end of the text, start equals the size; that last pass finds an
        // empty segment and leaves the loop.
        while (start <= text.size()) {
            const qsizetype end = text.indexOf(QChar(u'\n'), start);
            const QString segment = text.mid(start, end < 0 ? -1 : end - start);
            if (!segment.isEmpty())
                cursor.insertText(segment, format);
            if (end < 0)
                break;
            applyLine(cursor, attributes, lists);
            // The final newline ends the block the cursor is in.
            if (!(lastOp && end == text.size() - 1))
                cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            start = end + 1;
        }
    }
    cursor.endEditBlock();
}

// Replaces the content: clear leaves one empty block, which the first line then fills.
void DeltaConverter::load(QTextDocument &document, const QJsonArray &ops)
{
    document.clear();
    QTextCursor cursor(&document);
    insert(cursor, ops);
}

QJsonArray DeltaConverter::toDelta(const QTextDocument &document)
{
    OpList ops;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            readFragment(ops, it.fragment());
        // Every block ends in a newline, the last one included, so an empty document gives one
        // insert of "\n". insert adds no block for that final newline, so saving and loading does
        // not make the document grow.
        ops.pushText(kNewline, lineAttributes(block));
    }
    return ops.take();
}

QString DeltaConverter::toJson(const QJsonArray &ops)
{
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

QString DeltaConverter::plainText(const QJsonArray &ops)
{
    QString text;
    // An embed is an object, whose toString is empty, so it adds nothing to the text.
    for (const QJsonValue &value : ops)
        text += value.toObject().value(kInsert).toString();
    return text;
}

qreal DeltaConverter::basePointSize(const QTextDocument &document)
{
    // QFontInfo gives points even when the font was set in pixels, where the font's own point size
    // would be -1.
    return QFontInfo(document.defaultFont()).pointSizeF();
}

// With a base of 12 points the named sizes give 9, 18 and 30. An unknown name keeps the normal
// size, though setSize still records it for writing back.
qreal DeltaConverter::sizeFactor(const QString &size)
{
    if (size == QLatin1String("small"))
        return 0.75;
    if (size == QLatin1String("large"))
        return 1.5;
    if (size == QLatin1String("huge"))
        return 2.5;
    return 1;
}

void DeltaConverter::setInlineCode(QTextCharFormat &format, bool on)
{
    // All three properties have to go: a fixed pitch left behind would still be written as code by
    // inlineAttributes.
    if (!on) {
        format.clearProperty(InlineCode);
        format.clearProperty(QTextFormat::FontFixedPitch);
        format.clearProperty(QTextFormat::FontFamilies);
        return;
    }
    format.setProperty(InlineCode, true);
    format.setFontFixedPitch(true);
    format.setFontFamilies({kMonospace});
}

// Sets the name that is saved and the point size that is drawn. An empty name removes both, which
// returns the text to the document's size.
void DeltaConverter::setSize(QTextCharFormat &format, const QString &size, qreal baseSize)
{
    if (size.isEmpty()) {
        format.clearProperty(SizeText);
        format.clearProperty(QTextFormat::FontPointSize);
        return;
    }
    format.setProperty(SizeText, size);
    format.setFontPointSize(baseSize * sizeFactor(size));
}

// value is JSON text, such as true or a quoted string, and empty text turns the code block off.
void DeltaConverter::setCodeBlock(QTextBlockFormat &format, const QString &value)
{
    if (value.isEmpty()) {
        format.clearProperty(CodeBlock);
        // Left set, unbreakable lines alone would make lineAttributes report a code block.
        format.clearProperty(QTextFormat::BlockNonBreakableLines);
        format.clearBackground();
        return;
    }
    format.setProperty(CodeBlock, value);
    format.setNonBreakableLines(true);
    format.setBackground(kCodeBlockShade);
}

void DeltaConverter::setBlockquote(QTextBlockFormat &format, bool on)
{
    if (!on) {
        format.clearProperty(Blockquote);
        format.clearProperty(QTextFormat::BlockLeftMargin);
        return;
    }
    // The property is what gets saved; the margin is only how a quote looks, and an indented
    // margin alone is not read as one.
    format.setProperty(Blockquote, true);
    format.setLeftMargin(kQuoteMargin);
}
