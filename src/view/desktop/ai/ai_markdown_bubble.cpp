#include "view/desktop/ai/ai_markdown_bubble.h"

#include "core/common/external_open.h"

#include <QDebug>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

AiMarkdownBubble::AiMarkdownBubble(const QColor &background, QWidget *parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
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
        if (!opensLink(url))
            return;
        if (const Status opened = ExternalOpen::openServiceUrl(url.toString()); !opened)
            qWarning().noquote() << opened.error();
    });
}

bool AiMarkdownBubble::opensLink(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

void AiMarkdownBubble::setMarkdownText(const QString &text)
{
    m_text = text;
    document()->setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
    setCodeFont();
    fit();
}

void AiMarkdownBubble::setMaxWidth(int width)
{
    if (width == m_maxWidth)
        return;
    m_maxWidth = width;
    fit();
}

// The importer marks code, inline and in blocks, as fixed pitch.
void AiMarkdownBubble::setCodeFont()
{
    QFont sized;
    sized.setPixelSize(int(std::lround(kBodyPixelSize * kCodeScale)));
    QTextCharFormat code;
    code.setFont(sized, QTextCharFormat::FontPropertiesSpecifiedOnly);
    code.setFontFamilies({kCodeFamily.toString()});
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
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
    if (m_maxWidth <= 0)
        return;
    // The editor lays its text out at exactly the bubble's width, as measured here.
    QTextDocument *doc = document();
    doc->setTextWidth(m_maxWidth);
    const int width = qMin(m_maxWidth, int(std::ceil(doc->idealWidth())) + 1);
    setLineWrapColumnOrWidth(width);
    doc->setTextWidth(width);
    setFixedSize(width, int(std::ceil(doc->size().height())));
}
