#include "view/desktop/term/command/command_code_editor.h"

#include "core/common/theme_color_controller.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/term/command/command_code_lexer.h"

#include <QFontMetrics>
#include <QScrollBar>

namespace {
constexpr int kFrame = 6;
}

CommandCodeEditor::CommandCodeEditor(Options options, QWidget *parent) : QsciScintilla(parent)
{
    const bool dark = AppGlobals::shared().mainThemeModel.value() == ThemeColorController::kDarkThemeModel;
    m_lexer = new CommandCodeLexer(dark, options.pixelSize, this);
    setUtf8(true);
    setLexer(m_lexer);
    // Scintilla cannot draw through to its parent: the paper is the colour of what it sits on.
    const QColor paper = parent ? parent->palette().color(QPalette::Window) : palette().color(QPalette::Window);
    m_lexer->setPaper(paper, -1);
    m_lexer->setDefaultPaper(paper);
    setCaretForegroundColor(m_lexer->defaultColor(CommandCodeLexer::Default));
    // A faint outline shows where the field is on a background of the same colour.
    setStyleSheet(QStringLiteral("QsciScintilla { border: 1px solid rgba(158, 158, 158, 0.35); border-radius: 6px; }"));
    setWrapMode(options.wrap ? WrapWord : WrapNone);
    setMarginsBackgroundColor(paper);
    setMarginsForegroundColor(QColor(0x90, 0x90, 0x90));
    setMarginsFont(m_lexer->defaultFont(CommandCodeLexer::Default));
    setMarginLineNumbers(0, options.lineNumberWidth > 0);
    setMarginWidth(0, options.lineNumberWidth);
    setMarginWidth(1, 0);
    setIndentationsUseTabs(false);
    SendScintilla(SCI_SETHSCROLLBAR, !options.wrap);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    connect(this, &QsciScintilla::linesChanged, this, &CommandCodeEditor::fitLines);
}

// From the font: Scintilla knows its text height only once it has styled and laid out the text.
int CommandCodeEditor::lineHeight() const
{
    return QFontMetrics(m_lexer->defaultFont(CommandCodeLexer::Default)).lineSpacing() + 1;
}

void CommandCodeEditor::setLineRange(int minLines, int maxLines)
{
    m_minLines = minLines;
    m_maxLines = maxLines;
    fitLines();
}

void CommandCodeEditor::fitLines()
{
    if (m_maxLines <= 0)
        return;
    const int shown = qBound(m_minLines, lines(), m_maxLines);
    setFixedHeight(shown * lineHeight() + kFrame + (wrapMode() == WrapNone ? horizontalScrollBar()->sizeHint().height() : 0));
}
