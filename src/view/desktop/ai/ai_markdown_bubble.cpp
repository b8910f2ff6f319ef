/*
 * Renders a growing Markdown text into a text browser and sizes the widget to the result.
 * setMarkdownText splits the text at a block boundary: m_stable holds the part whose rendering is
 * kept, and everything in the document after m_tailStart is deleted and rendered anew on each
 * call. These two must change together, as restart does, or the deletion would cut at the wrong
 * place. Each change of text or of permitted width ends in fit, which picks the final size.
 */
#include "view/desktop/ai/ai_markdown_bubble.h"

#include "core/common/external_open.h"
#include "core/logic/ai/markdown_boundary.h"

#include <QDebug>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>

#include <cmath>

AiMarkdownBubble::AiMarkdownBubble(const QColor &background, QWidget *parent) : QTextBrowser(parent)
{
    // A click must not make the browser load the target in place of the message; the handler below
    // passes the address on instead.
    setOpenLinks(false);
    document()->setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    document()->setDocumentMargin(kPadding);
    QFont body = font();
    body.setPixelSize(kParagraphPixelSize);
    document()->setDefaultFont(body);
    setStyleSheet(QStringLiteral("QTextBrowser { background: %1; border: none; border-radius: %2px; padding: 0; margin: 0; }")
                      .arg(background.name(QColor::HexArgb))
                      .arg(kRadius));
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        if (const Status opened = ExternalOpen::openUrl(url); !opened)
            qWarning().noquote() << opened.error();
    });
}

void AiMarkdownBubble::setMarkdownText(const QString &text)
{
    // The kept rendering is usable only if the new text still begins with it. An answer that
    // starts over after a retry usually does not, so everything is rendered afresh.
    if (!text.startsWith(m_stable))
        restart();
    const qsizetype boundary = MarkdownBoundary::last(text, m_stable.size());
    // The selection runs from the end of the kept rendering to the end of the document, so it also
    // takes the block break that append put before the old tail.
    QTextCursor cursor(document());
    cursor.setPosition(m_tailStart);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Taken before m_tailStart moves on, because text that has just become stable was also
    // inserted anew and still needs its code font.
    const int changedFrom = m_tailStart;
    if (boundary > m_stable.size()) {
        append(cursor, QStringView(text).sliced(m_stable.size(), boundary - m_stable.size()));
        m_stable = text.left(boundary);
        m_tailStart = cursor.position();
    }
    append(cursor, QStringView(text).sliced(boundary));
    setCodeFont(changedFrom);
    m_text = text;
    fit();
}

void AiMarkdownBubble::restart()
{
    document()->clear();
    m_fullWidth = false;
    m_stable.clear();
    m_tailStart = 0;
}

void AiMarkdownBubble::append(QTextCursor &cursor, QStringView markdown)
{
    if (markdown.trimmed().isEmpty())
        return;
    // The default formats keep the new block from inheriting the list or code format of the one
    // before. At position 0 the document's own empty first block is used, so no blank line appears
    // on top.
    if (cursor.position() > 0)
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextDocument piece;
    piece.setMarkdown(markdown.toString(), QTextDocument::MarkdownDialectGitHub);
    const int start = cursor.position();
    cursor.insertFragment(QTextDocumentFragment(&piece));
    // The first block of a fragment takes the format of the block it lands in: give it its own.
    QTextCursor first(document());
    first.setPosition(start);
    first.setBlockFormat(piece.begin().blockFormat());
}

void AiMarkdownBubble::setMaxWidth(int width)
{
    if (width == m_maxWidth)
        return;
    m_maxWidth = width;
    // The flag was judged against the old width, so it has to be earned again.
    m_fullWidth = false;
    fit();
}

// The importer marks code, inline and in blocks, as fixed pitch.
void AiMarkdownBubble::setCodeFont(int from)
{
    QFont sized;
    // 14 * 1.2 = 16.8, rounded to 17 pixels.
    sized.setPixelSize(int(std::lround(kBodyPixelSize * kCodeScale)));
    QTextCharFormat code;
    // Merges only the properties set on the font, here its size, so bold or italic code keeps its
    // style.
    code.setFont(sized, QTextCharFormat::FontPropertiesSpecifiedOnly);
    code.setFontFamilies({kCodeFamily.toString()});
    for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
        const bool codeBlock = block.blockFormat().hasProperty(QTextFormat::BlockCodeFence)
            || block.blockFormat().hasProperty(QTextFormat::BlockCodeLanguage);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!codeBlock && !fragment.charFormat().fontFixedPitch())
                continue;
            QTextCursor cursor(document());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(code);
        }
    }
}

void AiMarkdownBubble::fit()
{
    // Text may arrive before any width is known; setMaxWidth then calls this again.
    if (m_maxWidth <= 0)
        return;
    // The editor lays its text out at exactly the bubble's width, as measured here.
    // Laid out again as a whole only when the width changes: a text that comes near the full
    // width once keeps it, instead of being measured again at each change.
    QTextDocument *doc = document();
    // A bubble that was shrunk earlier is first widened to the full width, since the ideal width
    // has to be measured with all the room available.
    if (doc->textWidth() != m_maxWidth) {
        setLineWrapColumnOrWidth(m_maxWidth);
        doc->setTextWidth(m_maxWidth);
    }
    // With a maximum of 400 the threshold is 360: an ideal width of 350 gives a bubble of 351, one
    // of 365 gives the full 400, and later calls then stay at 400.
    m_fullWidth = m_fullWidth || doc->idealWidth() >= m_maxWidth * kFullWidthShare;
    const int width = m_fullWidth ? m_maxWidth : qMin(m_maxWidth, int(std::ceil(doc->idealWidth())) + 1);
    if (width < m_maxWidth) {
        setLineWrapColumnOrWidth(width);
        doc->setTextWidth(width);
    }
    setFixedSize(width, int(std::ceil(doc->size().height())));
}
