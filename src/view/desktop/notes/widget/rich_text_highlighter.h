#pragma once

#include <QSyntaxHighlighter>

// How headers, code blocks, quotes and links look. Only the view changes: the document keeps
// its formats as the Delta gave them.
class RichTextHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override;
};
