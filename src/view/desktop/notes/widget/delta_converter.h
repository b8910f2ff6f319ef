#pragma once

#include "base/result.h"

#include <QJsonArray>
#include <QString>
#include <QTextFormat>

class QTextBlockFormat;
class QTextCharFormat;

class QTextCursor;
class QTextDocument;

// Converts between Quill Delta operation lists (insert-only, ending in "\n") and QTextDocument.
// The document keeps the attributes it cannot show and the embeds as properties of its formats,
// so a document loaded and saved again gives back the same operations.
class DeltaConverter
{
public:
    // Format properties of the document.
    enum Property {
        // The text of the Quill attribute, where the format alone would lose its form.
        ColorText = QTextFormat::UserProperty + 1,
        BackgroundText,
        SizeText,
        InlineCode,
        // Compact JSON objects of the attributes without a meaning in the document.
        OtherInline,
        OtherLine,
        // The JSON value of an embed, on its object replacement character.
        Embed,
        CodeBlock,
        Blockquote,
    };
    static constexpr char16_t kEmbedChar = u'\uFFFC';

    // Fails unless `content` is a JSON array of insert operations.
    static Result<QJsonArray> parse(const QString &content);
    // Puts the operations into the document at the cursor.
    static void insert(QTextCursor &cursor, const QJsonArray &ops);
    static void load(QTextDocument &document, const QJsonArray &ops);
    static QJsonArray toDelta(const QTextDocument &document);
    static QString toJson(const QJsonArray &ops);
    // The joined text inserts.
    static QString plainText(const QJsonArray &ops);
    // How big each Quill size is shown, against the editor's own font size.
    static qreal sizeFactor(const QString &size);
    // The point size of the document's font, also when it was given in pixels.
    static qreal basePointSize(const QTextDocument &document);

    // The formats of one attribute, as loading sets them and the toolbar changes them; off
    // (or an empty size) clears them.
    static void setInlineCode(QTextCharFormat &format, bool on);
    static void setSize(QTextCharFormat &format, const QString &size, qreal baseSize);
    // `value` is the attribute's JSON value; none clears it.
    static void setCodeBlock(QTextBlockFormat &format, const QString &value);
    static void setBlockquote(QTextBlockFormat &format, bool on);
};
