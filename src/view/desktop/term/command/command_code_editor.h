#pragma once

#include <Qsci/qsciscintilla.h>

class CommandCodeLexer;

// The code field of the command views: bash with the command word table, text size 14 unless told
// otherwise, in the current UI theme, on the background of what it sits on.
class CommandCodeEditor : public QsciScintilla
{
    Q_OBJECT
public:
    static constexpr int kPixelSize = 14;

    struct Options
    {
        bool wrap = false;
        // Right-aligned in a gutter of this width; 0 shows none.
        int lineNumberWidth = 0;
        int pixelSize = kPixelSize;
    };

    explicit CommandCodeEditor(Options options, QWidget *parent = nullptr);

    int lineHeight() const;
    // Grows with its lines between the two counts, scrolling beyond the larger.
    void setLineRange(int minLines, int maxLines);

private:
    void fitLines();

    CommandCodeLexer *m_lexer;
    int m_minLines = 0;
    int m_maxLines = 0;
};
