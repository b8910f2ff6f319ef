#pragma once

#include <QColor>
#include <QString>
#include <QTextBrowser>

class QTextCursor;

// A message rendered as Markdown (GitHub dialect, parsed by md4c through QTextDocument), with
// selectable text, code in a monospace font and links that open only when they are web
// addresses. It is as wide as its text needs, up to the width it is given, and as high as its
// text. A text that grows is rendered in pieces: what lies before its last block boundary stays
// as it was rendered, and only the rest is rendered again, so a long streaming answer costs the
// same per update as a short one.
class AiMarkdownBubble : public QTextBrowser
{
    Q_OBJECT
public:
    static constexpr int kPadding = 10;
    static constexpr int kRadius = 10;
    static constexpr int kParagraphPixelSize = 15;
    static constexpr int kBodyPixelSize = 14;
    static constexpr double kCodeScale = 1.2;
    static constexpr QLatin1StringView kCodeFamily{"monospace"};
    // A text this near the width it is given takes all of it.
    static constexpr double kFullWidthShare = 0.9;

    AiMarkdownBubble(const QColor &background, QWidget *parent = nullptr);

    void setMarkdownText(const QString &text);
    void setMaxWidth(int width);
    const QString &markdownText() const { return m_text; }

private:
    void restart();
    void append(QTextCursor &cursor, QStringView markdown);
    void setCodeFont(int from);
    void fit();

    QString m_text;
    // The rendered text before the last boundary, and where its rendering ends in the document.
    QString m_stable;
    int m_tailStart = 0;
    int m_maxWidth = 0;
    bool m_fullWidth = false;
};
