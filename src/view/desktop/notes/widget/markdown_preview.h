#pragma once

#include <QTextBrowser>

// The Markdown editor's preview: GitHub-flavoured Markdown with emoji shortcodes, rendered by
// Qt's Markdown reader. Only web and mail links are opened, in the system's browser.
class MarkdownPreview : public QTextBrowser
{
    Q_OBJECT
public:
    static constexpr int kMargin = 16;

    explicit MarkdownPreview(QWidget *parent = nullptr);

    // Keeps the scroll position.
    void render(const QString &markdown);

private:
    static void shadeCodeBlocks(QTextDocument &document);
};
