/*
 * Fills a market dialog with a read-only code editor, which grows with the text up to a height
 * limit, and a single button that accepts.
 */
#include "view/desktop/market/command_preview_dialog.h"

#include "view/desktop/term/command/command_code_editor.h"

#include <QVBoxLayout>

CommandPreviewDialog::CommandPreviewDialog(const QString &content, QWidget *parent)
    : MarketDialog(kTitle.toString(), kWidth, parent)
    , m_code(new CommandCodeEditor({.wrap = false, .lineNumberWidth = kLineNumberWidth, .pixelSize = kPixelSize}, this))
{
    m_code->setText(content);
    m_code->setReadOnly(true);
    m_code->setFolding(QsciScintilla::BoxedTreeFoldStyle);
    const QColor paper = palette().color(QPalette::Window);
    m_code->setFoldMarginColors(paper, paper);
    // The upper limit is how many lines fit into kMaxCodeHeight: 20 at a line height of 20 pixels.
    m_code->setLineRange(1, kMaxCodeHeight / m_code->lineHeight());
    body()->addWidget(m_code);
    addButton(kClose.toString(), true, kBlue);
}
