/*
 * Renders Markdown into a new QTextDocument on each call and swaps it into the browser, which
 * handles clicked links itself instead of navigating. The text passes through the emoji
 * replacement first, then Qt's reader, then the shading of code blocks, which relies on the block
 * properties the reader has set.
 */
#include "view/desktop/notes/widget/markdown_preview.h"

#include "core/common/external_open.h"
#include "view/desktop/notes/widget/emoji_shortcodes.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// Mostly transparent grey (alpha 40 of 255), so the page colour shows through.
const QColor kCodeShade(128, 128, 128, 40);
} // namespace

MarkdownPreview::MarkdownPreview(QWidget *parent) : QTextBrowser(parent)
{
    // With this off a click only emits anchorClicked, and the preview is not replaced by the
    // link's target.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(kMargin);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        if (Status opened = ExternalOpen::openUrl(url, ExternalOpen::Links::WebAndMail); !opened)
            qWarning().noquote() << opened.error();
    });
}

// Qt's reader marks code blocks but gives them no background.
void MarkdownPreview::shadeCodeBlocks(QTextDocument &document)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (!format.hasProperty(QTextFormat::BlockCodeFence) && !format.hasProperty(QTextFormat::BlockCodeLanguage))
            continue;
        // setBlockFormat() replaces the whole format, so the colour is added to a copy of the
        // block's own.
        format.setBackground(kCodeShade);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

void MarkdownPreview::render(const QString &markdown)
{
    // Read before setDocument(), since the new document resets the layout and the scroll ranges.
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    // Built apart from the view, which would otherwise lay out again after every block.
    auto *rendered = new QTextDocument(this);
    rendered->setDefaultFont(font());
    rendered->setMarkdown(EmojiShortcodes::shared().replace(markdown), QTextDocument::MarkdownDialectGitHub);
    rendered->setDocumentMargin(kMargin);
    shadeCodeBlocks(*rendered);
    // The view deletes the document it made itself; the earlier renders are this one's.
    const QPointer<QTextDocument> old = document();
    setDocument(rendered);
    // The guarded pointer is null if setDocument() has already deleted the old document, which
    // prevents a second delete.
    if (old && old->parent() == this)
        delete old;
    // The scroll bar limits the value to its range, so a shorter text ends up at its bottom.
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}
