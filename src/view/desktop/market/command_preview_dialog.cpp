#include "view/desktop/market/command_preview_dialog.h"

#include <Qsci/qscilexerbash.h>
#include <Qsci/qsciscintilla.h>

#include <QFontMetrics>
#include <QVBoxLayout>

namespace {
constexpr int kLineNumberMargin = 40;
constexpr int kFrame = 8;
}

CommandPreviewDialog::CommandPreviewDialog(const QString &content, QWidget *parent)
    : MarketDialog(kTitle.toString(), kWidth, parent), m_code(new QsciScintilla)
{
    QFont font(QStringLiteral("monospace"));
    font.setPixelSize(kPixelSize);
    auto *lexer = new QsciLexerBash(m_code);
    lexer->setDefaultFont(font);
    lexer->setFont(font, -1);
    lexer->setPaper(QColor::fromRgba(kBackground), -1);
    lexer->setDefaultPaper(QColor::fromRgba(kBackground));
    lexer->setColor(QColor(0xE0, 0xE0, 0xE0), QsciLexerBash::Default);
    lexer->setColor(QColor(0xE0, 0xE0, 0xE0), QsciLexerBash::Identifier);
    m_code->setUtf8(true);
    m_code->setLexer(lexer);
    m_code->setText(content);
    m_code->setReadOnly(true);
    m_code->setMarginLineNumbers(0, true);
    m_code->setMarginWidth(0, kLineNumberMargin);
    m_code->setMarginsFont(font);
    m_code->setMarginsBackgroundColor(QColor::fromRgba(kBackground));
    m_code->setMarginsForegroundColor(QColor(0x90, 0x90, 0x90));
    m_code->setFolding(QsciScintilla::BoxedTreeFoldStyle);
    m_code->setFoldMarginColors(QColor::fromRgba(kBackground), QColor::fromRgba(kBackground));
    m_code->setCaretForegroundColor(Qt::white);
    m_code->setFrameShape(QFrame::NoFrame);
    const int lineHeight = QFontMetrics(font).lineSpacing() + 1;
    m_code->setFixedHeight(qMin(kMaxCodeHeight, m_code->lines() * lineHeight + kFrame));
    body()->addWidget(m_code);
    addButton(kClose.toString(), true, kBlue);
}
