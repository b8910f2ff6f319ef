#pragma once

#include <Qsci/qsciscintilla.h>

// The Markdown editor's source: Markdown highlighting in a light scheme at size 16, line
// numbers, folding by headings and line feeds as line ends.
class MarkdownSourceEditor : public QsciScintilla
{
    Q_OBJECT
public:
    static constexpr int kFontPixelSize = 16;

    explicit MarkdownSourceEditor(QWidget *parent = nullptr);

    // The source with line feeds only.
    QString source() const;
    void setSource(const QString &text);
    // Each heading folds the lines up to the next heading of its level or above.
    void updateFolds();
    // The heading level of a line, 0 when it is none.
    static int headingLevel(const QString &line);
};
