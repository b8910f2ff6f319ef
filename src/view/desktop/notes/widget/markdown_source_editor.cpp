/*
 * Configures a Scintilla editor for Markdown in fixed light colours and derives its folding from
 * the headings. Text enters through setSource(), which recomputes the folds after the text is in
 * place, and leaves through source() with "\n" as the only line ending. The fold pass walks the
 * lines from the top, remembering the depth of the last heading and whether it is inside a fenced
 * block.
 */
#include "view/desktop/notes/widget/markdown_source_editor.h"

#include <Qsci/qscilexermarkdown.h>

#include <QFontDatabase>

namespace {
constexpr int kNumberMargin = 0;
constexpr int kFoldMargin = 2;
constexpr QRgb kMarginBackground = 0xFFF3F3F3;
constexpr QRgb kMarginText = 0xFF9E9E9E;
// On QColor's lightness scale of 0 to 255; lighter text would be hard to read on the white paper.
constexpr int kLightText = 160;
} // namespace

MarkdownSourceEditor::MarkdownSourceEditor(QWidget *parent) : QsciScintilla(parent)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Scintilla takes point sizes only.
    font.setPointSizeF(kFontPixelSize * 72.0 / logicalDpiY());
    auto *lexer = new QsciLexerMarkdown(this);
    lexer->setDefaultFont(font);
    lexer->setFont(font);
    lexer->setDefaultPaper(Qt::white);
    lexer->setPaper(Qt::white);
    // The styles without a colour of their own take the UI's text colour, white in the dark UI.
    lexer->setDefaultColor(Qt::black);
    // An empty description marks the end of the lexer's styles.
    for (int style = 0; !lexer->description(style).isEmpty(); ++style) {
        if (lexer->color(style).lightness() > kLightText)
            lexer->setColor(Qt::black, style);
    }
    setLexer(lexer);
    setUtf8(true);
    setEolMode(EolUnix);
    setWrapMode(WrapWord);
    setMarginType(kNumberMargin, NumberMargin);
    setMarginLineNumbers(kNumberMargin, true);
    setMarginsFont(font);
    setMarginWidth(kNumberMargin, QStringLiteral("00000"));
    setMarginsBackgroundColor(QColor::fromRgba(kMarginBackground));
    setMarginsForegroundColor(QColor::fromRgba(kMarginText));
    setFolding(BoxedTreeFoldStyle, kFoldMargin);
    setFoldMarginColors(QColor::fromRgba(kMarginBackground), QColor::fromRgba(kMarginBackground));
    setCaretForegroundColor(Qt::black);
    setCaretLineVisible(true);
    setCaretLineBackgroundColor(QColor(0xF5, 0xF8, 0xFF));
    setFrameShape(QFrame::NoFrame);
}

QString MarkdownSourceEditor::source() const
{
    QString value = text();
    // Pairs go first; otherwise the "\r" of each would become a line break of its own and double
    // the lines.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(QChar(u'\r'), QChar(u'\n'));
    return value;
}

void MarkdownSourceEditor::setSource(const QString &text)
{
    QString value = text;
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setText(value);
    updateFolds();
}

// Gives 1 to 6, or 0 for no heading: "## a" is 2, while "#tag" and seven marks are 0.
int MarkdownSourceEditor::headingLevel(const QString &line)
{
    int level = 0;
    while (level < line.size() && line.at(level) == u'#')
        ++level;
    if (level == 0 || level > 6)
        return 0;
    return level == line.size() || line.at(level) == u' ' || line.at(level) == u'\t' ? level : 0;
}

void MarkdownSourceEditor::updateFolds()
{
    int current = 0;
    bool inFence = false;
    for (int line = 0; line < lines(); ++line) {
        const QString content = text(line);
        if (content.startsWith(QLatin1String("```")) || content.startsWith(QLatin1String("~~~")))
            inFence = !inFence;
        // A "#" inside a fence is code, such as a shell comment, and must not start a fold.
        const int heading = inFence ? 0 : headingLevel(content);
        int level = SC_FOLDLEVELBASE + current;
        if (heading > 0) {
            // A heading sits one level above the text it holds. "# a", text, "## b", text get 0,
            // 1, 1, 2 over the base, so "## b" folds within "# a", and another "# c" at 0 ends
            // both.
            level = (SC_FOLDLEVELBASE + heading - 1) | SC_FOLDLEVELHEADERFLAG;
            current = heading;
        }
        // Lines that already have the right level are not written again.
        if (SendScintilla(SCI_GETFOLDLEVEL, line) != level)
            SendScintilla(SCI_SETFOLDLEVEL, line, level);
    }
}
