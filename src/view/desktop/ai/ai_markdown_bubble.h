#pragma once

#include <QColor>
#include <QString>
#include <QTextBrowser>

// A message rendered as Markdown (GitHub dialect, parsed by md4c through QTextDocument), with
// selectable text, code in a monospace font and links that open only when they are web
// addresses. It is as wide as its text needs, up to the width it is given, and as high as its
// text.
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

    AiMarkdownBubble(const QColor &background, QWidget *parent = nullptr);

    void setMarkdownText(const QString &text);
    void setMaxWidth(int width);
    const QString &markdownText() const { return m_text; }

    static bool opensLink(const QUrl &url);

private:
    void setCodeFont();
    void fit();

    QString m_text;
    int m_maxWidth = 0;
};
