/*
 * Shows one local file in a Scintilla control and writes it back in the form it was read. The
 * constructor builds the widgets and then calls loadStr, which decodes the bytes and keeps the
 * code page and byte order mark that saveFile later encodes with. When decoding fails, the same
 * step makes the control read-only and disables saving, so a load has to come before a save.
 * Searching works on the control's current text and moves its selection. Failures and successful
 * saves are reported in one label at the bottom.
 */
#include "view/desktop/term/sftp/term_editor.h"

#include "core/logic/edit/editable_text.h"
#include "core/logic/edit/editor_grammar.h"
#include "view/common/material_icon.h"
#include "view/desktop/term/sftp/code_lexers.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSaveTip = QStringLiteral("保存 (Ctrl+S)");
const QString kCloseTip = QStringLiteral("关闭 (Ctrl+W)");
const QString kSearchTip = QStringLiteral("搜索");
const QString kSearchHint = QStringLiteral("查找内容...");
const QString kFindNext = QStringLiteral("查找下一个");
const QString kCloseSearch = QStringLiteral("关闭搜索");
const QString kErrorTitle = QStringLiteral("错误");
const QString kMissingText = QStringLiteral("文件不存在：");
const QString kHintTitle = QStringLiteral("提示");
const QString kSavedText = QStringLiteral("内容已保存");
const QString kSaveFailedTitle = QStringLiteral("保存失败");
const QString kNotFound = QStringLiteral("未找到 \"%1\"");
constexpr int kSavedMs = 800;
constexpr int kNoticeMs = 2000;
constexpr int kNumberMargin = 0;
constexpr int kFoldMargin = 2;
// Measured on Qt's lightness scale of 0 to 255; a style colour above this is hard to read on the
// near-white paper and is replaced by kText.
constexpr int kLightText = 160;
// Atom One Light.
const QColor kText(0x38, 0x3A, 0x42);
const QColor kPaper(0xFA, 0xFA, 0xFA);
const QColor kMargin(0xF0, 0xF0, 0xF0);
const QColor kMarginText(0x9D, 0x9D, 0x9F);

} // namespace

// The class has to declare m_searchRow before m_search, because members are initialised in
// declaration order and the field takes the row as its parent.
TermEditor::TermEditor(QString localPath, QByteArray sessionCodePage, QWidget *parent)
    : QDialog(parent), m_localPath(std::move(localPath)), m_sessionCodePage(std::move(sessionCodePage)),
      m_save(new QToolButton(this)), m_editor(new QsciScintilla(this)),
      m_searchRow(new QWidget(this)), m_search(new QLineEdit(m_searchRow)), m_notice(new QLabel(this))
{
    const QColor text = palette().color(QPalette::WindowText);
    auto *title = new QLabel(QFileInfo(m_localPath).fileName(), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    title->setFont(titleFont);
    auto *save = m_save;
    save->setIcon(MaterialIcon::icon(QStringLiteral("save"), text, 20));
    save->setToolTip(kSaveTip);
    save->setAutoRaise(true);
    auto *search = new QToolButton(this);
    search->setIcon(MaterialIcon::icon(QStringLiteral("search"), text, 20));
    search->setToolTip(kSearchTip);
    search->setAutoRaise(true);
    // Without a window manager the window has no frame to close it by.
    auto *closing = new QToolButton(this);
    closing->setObjectName(QStringLiteral("editorClose"));
    closing->setIcon(MaterialIcon::icon(QStringLiteral("close"), text, 20));
    closing->setToolTip(kCloseTip);
    closing->setAutoRaise(true);
    auto *bar = new QHBoxLayout;
    bar->addWidget(title, 1);
    bar->addWidget(save);
    bar->addWidget(search);
    bar->addWidget(closing);

    m_search->setPlaceholderText(kSearchHint);
    auto *findNext = new QPushButton(kFindNext, m_searchRow);
    auto *closeSearch = new QPushButton(kCloseSearch, m_searchRow);
    auto *searchLayout = new QHBoxLayout(m_searchRow);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(m_search, 1);
    searchLayout->addWidget(findNext);
    searchLayout->addWidget(closeSearch);
    m_searchRow->hide();

    // The pixel size is converted to points below: at 96 dots per inch, 16 pixels become 16 * 72 /
    // 96 = 12 points.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Scintilla takes point sizes only.
    font.setPointSizeF(kFontPixels * 72.0 / logicalDpiY());
    // Without a lexer for the file type the control gets its font and colours directly. With one
    // they are set on the lexer, whose styles decide how the text is drawn.
    if (QsciLexer *lexer = CodeLexers::lexerFor(EditorGrammar::getLanguageByFileExtension(m_localPath), m_editor)) {
        lexer->setDefaultFont(font);
        lexer->setFont(font);
        lexer->setDefaultPaper(kPaper);
        lexer->setPaper(kPaper);
        lexer->setDefaultColor(kText);
        // Styles without a colour of their own take the UI's text colour, white in the dark UI.
        for (int style = 0; !lexer->description(style).isEmpty(); ++style) {
            if (lexer->color(style).lightness() > kLightText)
                lexer->setColor(kText, style);
            lexer->setPaper(kPaper, style);
        }
        m_editor->setLexer(lexer);
    } else {
        m_editor->setFont(font);
        m_editor->setPaper(kPaper);
        m_editor->setColor(kText);
    }
    // Has to be on before loadStr fills the control: outside UTF-8 mode it holds Latin-1 text, and
    // Chinese characters would be lost.
    m_editor->setUtf8(true);
    m_editor->setMarginType(kNumberMargin, QsciScintilla::NumberMargin);
    m_editor->setMarginLineNumbers(kNumberMargin, true);
    m_editor->setMarginsFont(font);
    // The margin is made as wide as this sample text, so line numbers of up to five digits fit.
    m_editor->setMarginWidth(kNumberMargin, QStringLiteral("00000"));
    m_editor->setMarginsBackgroundColor(kMargin);
    m_editor->setMarginsForegroundColor(kMarginText);
    m_editor->setFolding(QsciScintilla::BoxedTreeFoldStyle, kFoldMargin);
    m_editor->setCaretForegroundColor(kText);
    m_editor->setFrameShape(QFrame::NoFrame);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    m_notice->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_searchRow);
    layout->addWidget(divider);
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_notice);

    connect(save, &QToolButton::clicked, this, &TermEditor::saveFile);
    connect(search, &QToolButton::clicked, this, [this] { m_searchRow->setVisible(!m_searchRow->isVisible()); });
    connect(findNext, &QPushButton::clicked, this, &TermEditor::searchNext);
    connect(m_search, &QLineEdit::returnPressed, this, &TermEditor::searchNext);
    // This button also clears the search text, while the toggle in the title bar keeps it for the
    // next time the row is shown.
    connect(closeSearch, &QPushButton::clicked, this, [this] {
        m_searchRow->hide();
        m_search->clear();
    });
    connect(closing, &QToolButton::clicked, this, &QDialog::close);
    auto *closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    // This shortcut belongs to the dialog and works wherever the focus is inside it. The save
    // shortcut below belongs to the editor control, so it does not fire while the search field has
    // the focus.
    closeKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(closeKey, &QShortcut::activated, this, &QDialog::close);
    auto *saving = new QShortcut(QKeySequence::Save, m_editor);
    saving->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saving, &QShortcut::activated, this, &TermEditor::saveFile);

    // The width is 80 percent of the parent's window, so 1500 pixels give 1200; without a parent
    // it is 900.
    const QWidget *window = parent ? parent->window() : nullptr;
    resize(window ? int(window->width() * kWidthShare) : 900, kHeight);
    loadStr();
}

// Hiding the label keeps its text, so this still returns the last notice after it has vanished
// from view.
QString TermEditor::notice() const
{
    return m_notice->text();
}

void TermEditor::loadStr()
{
    QFile file(m_localPath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        showNotice(kErrorTitle, kMissingText + m_localPath, kNoticeMs);
        return;
    }
    const QByteArray bytes = file.readAll();
    const std::optional<EditableText::Decoded> decoded = EditableText::decode(bytes, m_sessionCodePage);
    // Set in both directions, so loading again after the file has become decodable makes the
    // editor writable.
    m_readOnly = !decoded;
    m_editor->setReadOnly(m_readOnly);
    m_save->setEnabled(!m_readOnly);
    if (!decoded) {
        m_editor->setText(EditableText::shownAnyway(bytes));
        // Written to the label directly, because showNotice would start a timer that hides it;
        // this message has to outlast the load.
        m_notice->setText(QString::fromUtf8(kReadOnlyText));
        m_notice->show();
        return;
    }
    m_codePage = decoded->codePage;
    m_byteOrderMark = decoded->byteOrderMark;
    static constexpr std::pair<EditableText::LineEnding, QsciScintilla::EolMode> kModes[] = {
        {EditableText::LineEnding::Lf, QsciScintilla::EolUnix},
        {EditableText::LineEnding::CrLf, QsciScintilla::EolWindows},
        {EditableText::LineEnding::Cr, QsciScintilla::EolMac}};
    // The mode decides what Enter inserts; setText leaves the line breaks already in the text
    // alone. A CRLF file thus gets CRLF for newly typed lines too.
    const EditableText::LineEnding ending = EditableText::lineEndingOf(decoded->text);
    for (const auto &[kind, mode] : kModes)
        if (kind == ending)
            m_editor->setEolMode(mode);
    m_editor->setText(decoded->text);
}

// Returns true only once the file has been replaced. A read-only copy is refused without a notice,
// and a failed encoding returns before the file is opened, so the copy stays as it was.
bool TermEditor::saveFile()
{
    if (m_readOnly)
        return false;
    const Result<QByteArray> encoded = EditableText::encode(m_editor->text(), m_codePage, m_byteOrderMark);
    if (!encoded) {
        showNotice(kSaveFailedTitle, encoded.error(), kNoticeMs);
        return false;
    }
    // All or nothing: the watch loop uploads whatever the copy holds once it changes, a half-written copy too.
    QSaveFile file(m_localPath);
    const QByteArray &content = encoded.value();
    // Unbuffered, so a short write shows in what write() returns: a buffered flush takes one for success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(content) != content.size() ||
        !file.commit()) {
        // Whichever of the three steps failed, QSaveFile drops its temporary file and the copy
        // keeps its former content.
        showNotice(kSaveFailedTitle, file.errorString(), kNoticeMs);
        return false;
    }
    showNotice(kHintTitle, kSavedText, kSavedMs);
    return true;
}

// Selects the next match after the selection, or after the cursor when nothing is selected, so
// repeated calls walk through the matches. The comparison is case-sensitive and does not wrap
// around at the end of the text.
void TermEditor::searchNext()
{
    const QString wanted = m_search->text();
    if (wanted.isEmpty())
        return;
    const QString text = m_editor->text();
    int fromLine = 0;
    int fromColumn = 0;
    int toLine = 0;
    int toColumn = 0;
    m_editor->getSelection(&fromLine, &fromColumn, &toLine, &toColumn);
    // Without a selection all four values are -1. The cursor goes into the end variables, the only
    // ones used below.
    if (fromLine < 0)
        m_editor->getCursorPosition(&toLine, &toColumn);
    const QStringList lines = text.split(QLatin1Char('\n'));
    qsizetype start = toColumn;
    for (int line = 0; line < toLine && line < lines.size(); ++line)
        start += lines.at(line).size() + 1;
    const qsizetype found = text.indexOf(wanted, start);
    if (found < 0) {
        showNotice(kHintTitle, kNotFound.arg(wanted), kNoticeMs);
        return;
    }
    const auto [line, column] = EditorGrammar::offsetToLineColumn(text, found);
    const auto [endLine, endColumn] = EditorGrammar::offsetToLineColumn(text, found + wanted.size());
    m_editor->setSelection(line, column, endLine, endColumn);
}

// The label is the timer's context object, so a timer still pending when the editor is destroyed
// does not fire on it.
void TermEditor::showNotice(const QString &title, const QString &message, int durationMs)
{
    m_notice->setText(title + QStringLiteral(": ") + message);
    m_notice->show();
    QTimer::singleShot(durationMs, m_notice, &QLabel::hide);
}
