/*
 * Extends the text area in two places: pasting and clicking. Pasted HTML is read into a temporary
 * document, cleaned of formats that only imitate a header, link or code, converted to a Delta and
 * inserted at the cursor. A left click is first offered to the check boxes and reaches the normal
 * text handling when it hits none.
 */
#include "view/desktop/notes/widget/rich_text_edit.h"

#include "view/desktop/notes/widget/delta_converter.h"

#include <QFontDatabase>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

bool isMonospace(const QTextCharFormat &format)
{
    // Either the fixed-pitch flag or one matching family is enough, because HTML may name a font
    // without setting the flag.
    const QStringList families = format.fontFamilies().toStringList();
    return format.fontFixedPitch()
           || std::any_of(families.begin(), families.end(), [](const QString &family) {
                  return family.compare(QLatin1String("monospace"), Qt::CaseInsensitive) == 0
                         || QFontDatabase::isFixedPitch(family.trimmed());
              });
}

// The reader of HTML shows headings bold, links blue and code in a fixed font by setting those
// formats; in a Delta they are the header, the link and the code.
void normalizePasted(QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const bool heading = block.blockFormat().headingLevel() > 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (heading)
                format.clearProperty(QTextFormat::FontWeight);
            if (format.isAnchor())
                format.clearForeground();
            // Lines that may not break come from preformatted text and belong to a code block, so
            // their fixed font must not mark them as inline code as well.
            DeltaConverter::setInlineCode(format, !block.blockFormat().nonBreakableLines() && isMonospace(format));
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // Replaces the format instead of merging it, as a merge could not take away the
            // cleared properties.
            cursor.setCharFormat(format);
        }
    }
}

} // namespace

RichTextEdit::RichTextEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
}

void RichTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasHtml())
        return QTextEdit::insertFromMimeData(source);
    // Through a Delta, so fonts, tables, margins and the like stay behind.
    QTextDocument pasted;
    pasted.setHtml(source->html());
    normalizePasted(pasted);
    QJsonArray ops = DeltaConverter::toDelta(pasted);
    // textCursor() returns a copy; the view's own cursor moves past the pasted text only through
    // setTextCursor().
    QTextCursor cursor = textCursor();
    DeltaConverter::insert(cursor, ops);
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool RichTextEdit::toggleCheckAt(const QPoint &point)
{
    const QTextCursor hit = cursorForPosition(point);
    QTextBlock block = hit.block();
    QTextBlockFormat format = block.blockFormat();
    // A click left of the text maps to the nearest position, the block's start, so other positions
    // cannot belong to the box.
    if (format.marker() == QTextBlockFormat::MarkerType::NoMarker || !hit.atBlockStart())
        return false;
    // The box is drawn left of the line's first character.
    if (point.x() >= cursorRect(QTextCursor(block)).left())
        return false;
    // If the first character begins at x = 40, a click at 30 flips the box and one at 40 is left
    // to the text.
    format.setMarker(format.marker() == QTextBlockFormat::MarkerType::Checked ? QTextBlockFormat::MarkerType::Unchecked
                                                                               : QTextBlockFormat::MarkerType::Checked);
    QTextCursor(block).setBlockFormat(format);
    return true;
}

void RichTextEdit::mousePressEvent(QMouseEvent *event)
{
    // A click that flips a box ends here and does not move the cursor.
    if (event->button() == Qt::LeftButton && toggleCheckAt(event->position().toPoint()))
        return event->accept();
    QTextEdit::mousePressEvent(event);
}
