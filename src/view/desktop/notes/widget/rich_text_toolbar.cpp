/*
 * Applies formats to the editor's selection, one button per action. Character actions go through
 * changeChars() and most block actions through changeBlocks(), while lists and indents handle
 * QTextList themselves because membership is more than a block format. A toggle reads its present
 * state once at the cursor and gives the whole selection the opposite, so mixed text ends up
 * uniform. Links and searches share one input field, and m_asking tells answer() which of the two
 * the Enter key means.
 */
#include "view/desktop/notes/widget/rich_text_toolbar.h"

#include "view/look/icon_button.h"
#include "view/desktop/notes/widget/delta_converter.h"
#include "view/desktop/notes/widget/rich_text_edit.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QVBoxLayout>

namespace {

QTextListFormat::Style styleFor(const QString &kind)
{
    // Bullet and check lists both use the disc; the block's marker is what tells them apart.
    return kind == QLatin1String("ordered") ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;
}

// The list kind of a block as the toolbar names it, or "" outside lists.
QString kindOf(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    if (!list)
        return {};
    // Asked before the style, because a check list would otherwise pass for a bullet list.
    if (block.blockFormat().marker() != QTextBlockFormat::MarkerType::NoMarker)
        return QStringLiteral("check");
    // Styles other than these three count as ordered, so a list lettered a, b, c is "ordered" too.
    return list->format().style() == QTextListFormat::ListDisc || list->format().style() == QTextListFormat::ListCircle
                   || list->format().style() == QTextListFormat::ListSquare
               ? QStringLiteral("bullet")
               : QStringLiteral("ordered");
}

QList<QTextBlock> selectedBlocks(const QTextCursor &cursor)
{
    QList<QTextBlock> blocks;
    const QTextDocument *document = cursor.document();
    // Both ends are included. Without a selection they coincide and the result is the cursor's own
    // block; a selection that stops at the very start of a line still includes that line.
    QTextBlock block = document->findBlock(cursor.selectionStart());
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    for (; block.isValid(); block = block.next()) {
        blocks.append(block);
        if (block == last)
            break;
    }
    return blocks;
}

} // namespace

RichTextToolbar::RichTextToolbar(RichTextEdit *edit, QWidget *parent)
    : QWidget(parent), m_edit(edit), m_ask(new QLineEdit)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(m_ask);
    m_ask->hide();
    connect(m_ask, &QLineEdit::returnPressed, this, &RichTextToolbar::answer);

    // The order of these calls is the order of the buttons in the row. The icon name also serves
    // as the key for button(), which both menus use to find their place.
    add(QStringLiteral("undo"), tr("撤销"), [this] { m_edit->undo(); });
    add(QStringLiteral("redo"), tr("重做"), [this] { m_edit->redo(); });
    add(QStringLiteral("format_size"), tr("字号"), [this] { showSizeMenu(); });
    add(QStringLiteral("format_bold"), tr("粗体"), [this] { toggleBold(); });
    add(QStringLiteral("format_italic"), tr("斜体"), [this] { toggleItalic(); });
    add(QStringLiteral("format_underlined"), tr("下划线"), [this] { toggleUnderline(); });
    add(QStringLiteral("strikethrough_s"), tr("删除线"), [this] { toggleStrike(); });
    add(QStringLiteral("code"), tr("行内代码"), [this] { toggleCode(); });
    add(QStringLiteral("subscript"), tr("下标"), [this] { toggleScript(false); });
    add(QStringLiteral("superscript"), tr("上标"), [this] { toggleScript(true); });
    add(QStringLiteral("format_color_text"), tr("文字颜色"), [this] { pickColor(false); });
    add(QStringLiteral("format_color_fill"), tr("背景颜色"), [this] { pickColor(true); });
    add(QStringLiteral("format_clear"), tr("清除格式"), [this] { clearFormatting(); });
    add(QStringLiteral("title"), tr("标题"), [this] { showHeaderMenu(); });
    add(QStringLiteral("format_list_numbered"), tr("有序列表"), [this] { toggleList(QStringLiteral("ordered")); });
    add(QStringLiteral("format_list_bulleted"), tr("无序列表"), [this] { toggleList(QStringLiteral("bullet")); });
    add(QStringLiteral("checklist"), tr("任务列表"), [this] { toggleList(QStringLiteral("check")); });
    add(QStringLiteral("data_object"), tr("代码块"), [this] { toggleCodeBlock(); });
    add(QStringLiteral("format_quote"), tr("引用"), [this] { toggleQuote(); });
    add(QStringLiteral("format_indent_increase"), tr("增加缩进"), [this] { indent(1); });
    add(QStringLiteral("format_indent_decrease"), tr("减少缩进"), [this] { indent(-1); });
    add(QStringLiteral("link"), tr("链接"), [this] { ask(Ask::Link); });
    add(QStringLiteral("search"), tr("查找"), [this] { ask(Ask::Search); });
    add(QStringLiteral("content_cut"), tr("剪切"), [this] { m_edit->cut(); });
    add(QStringLiteral("content_copy"), tr("复制"), [this] { m_edit->copy(); });
    add(QStringLiteral("content_paste"), tr("粘贴"), [this] { m_edit->paste(); });
    for (IconButton *button : m_buttons)
        row->addWidget(button);
    row->addStretch();
}

void RichTextToolbar::add(const QString &icon, const QString &tip, std::function<void()> action)
{
    auto *button = new IconButton(icon, QSize(kButtonSize, kButtonSize), this);
    button->setColors(QColor(), QColor(128, 128, 128, 50));
    button->setToolTip(tip);
    button->setObjectName(icon);
    // Keeps the keyboard focus in the text while the toolbar is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &IconButton::clicked, this, [action = std::move(action)] { action(); });
    m_buttons.append(button);
}

// Gives null for an icon that was not added, so the names used by the menus must match those in
// the constructor.
IconButton *RichTextToolbar::button(const QString &icon) const
{
    for (IconButton *candidate : m_buttons) {
        if (candidate->iconName() == icon)
            return candidate;
    }
    return nullptr;
}

// Each fragment of the selection keeps its other formats; without a selection the change is
// the format of what is typed next.
void RichTextToolbar::changeChars(const std::function<void(QTextCharFormat &)> &change)
{
    QTextCursor cursor = m_edit->textCursor();
    if (!cursor.hasSelection()) {
        QTextCharFormat format = m_edit->currentCharFormat();
        change(format);
        m_edit->setCurrentCharFormat(format);
        return;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // Groups the pieces into a single undo step.
    cursor.beginEditBlock();
    for (const QTextBlock &block : selectedBlocks(cursor)) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Cuts the fragment to the selection: with 5 to 12 selected, fragments 0 to 8 and 8 to
            // 20 give the pieces 5 to 8 and 8 to 12.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            // The first and last blocks can hold fragments wholly outside the selection.
            if (from >= to)
                continue;
            QTextCharFormat format = fragment.charFormat();
            change(format);
            QTextCursor piece(m_edit->document());
            piece.setPosition(from);
            piece.setPosition(to, QTextCursor::KeepAnchor);
            piece.setCharFormat(format);
        }
    }
    cursor.endEditBlock();
}

// Works on whole blocks even when only part of a line is selected, and on the cursor's block when
// nothing is. The change starts from each block's own format, so what it does not touch, list
// membership included, survives.
void RichTextToolbar::changeBlocks(const std::function<void(QTextBlockFormat &)> &change)
{
    QTextCursor cursor = m_edit->textCursor();
    cursor.beginEditBlock();
    for (const QTextBlock &block : selectedBlocks(cursor)) {
        QTextBlockFormat format = block.blockFormat();
        change(format);
        QTextCursor(block).setBlockFormat(format);
    }
    cursor.endEditBlock();
}

void RichTextToolbar::toggleBold()
{
    // Weights above Medium count as bold, so semi-bold text is switched to normal and not made
    // heavier.
    const bool on = m_edit->currentCharFormat().fontWeight() > QFont::Medium;
    changeChars([on](QTextCharFormat &f) { f.setFontWeight(on ? QFont::Normal : QFont::Bold); });
}

void RichTextToolbar::toggleItalic()
{
    const bool on = m_edit->currentCharFormat().fontItalic();
    changeChars([on](QTextCharFormat &f) { f.setFontItalic(!on); });
}

void RichTextToolbar::toggleUnderline()
{
    const bool on = m_edit->currentCharFormat().fontUnderline();
    changeChars([on](QTextCharFormat &f) { f.setFontUnderline(!on); });
}

void RichTextToolbar::toggleStrike()
{
    const bool on = m_edit->currentCharFormat().fontStrikeOut();
    changeChars([on](QTextCharFormat &f) { f.setFontStrikeOut(!on); });
}

void RichTextToolbar::toggleCode()
{
    const bool on = m_edit->currentCharFormat().boolProperty(DeltaConverter::InlineCode);
    changeChars([on](QTextCharFormat &f) { DeltaConverter::setInlineCode(f, !on); });
}

void RichTextToolbar::toggleScript(bool super)
{
    // Choosing the same script again returns to the normal baseline; choosing the other one
    // switches directly, as both share the one alignment property.
    const auto wanted = super ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript;
    const bool on = m_edit->currentCharFormat().verticalAlignment() == wanted;
    changeChars([on, wanted](QTextCharFormat &f) { f.setVerticalAlignment(on ? QTextCharFormat::AlignNormal : wanted); });
}

void RichTextToolbar::setSize(const QString &size)
{
    // Taken from the document once, so the fragments are all sized against the same base.
    const qreal base = DeltaConverter::basePointSize(*m_edit->document());
    changeChars([&size, base](QTextCharFormat &f) { DeltaConverter::setSize(f, size, base); });
}

void RichTextToolbar::setColor(bool background, const QColor &color)
{
    changeChars([background, &color](QTextCharFormat &f) {
        if (background) {
            f.setBackground(color);
            // Drops the property left from an earlier colour, so it cannot contradict the new
            // brush.
            f.clearProperty(DeltaConverter::BackgroundText);
        } else {
            f.setForeground(color);
            f.clearProperty(DeltaConverter::ColorText);
        }
    });
}

void RichTextToolbar::clearFormatting()
{
    // An embed keeps what it is.
    changeChars([](QTextCharFormat &f) {
        // Has to be read before the next line empties the format.
        const QVariant embed = f.property(DeltaConverter::Embed);
        f = QTextCharFormat();
        if (embed.isValid())
            f.setProperty(DeltaConverter::Embed, embed);
    });
}

void RichTextToolbar::setHeader(int level)
{
    // Level 0 turns a header back into body text.
    changeBlocks([level](QTextBlockFormat &f) { f.setHeadingLevel(level); });
}

void RichTextToolbar::toggleList(const QString &kind)
{
    QTextCursor cursor = m_edit->textCursor();
    const QList<QTextBlock> blocks = selectedBlocks(cursor);
    // The list is taken away only if every selected line already is of this kind. With two bullet
    // lines and one plain line, the bullet button makes all three bullets; a second press removes
    // them.
    const bool all = std::all_of(blocks.begin(), blocks.end(), [&kind](const QTextBlock &b) { return kindOf(b) == kind; });
    cursor.beginEditBlock();
    if (all) {
        for (const QTextBlock &block : blocks) {
            if (QTextList *list = block.textList())
                list->remove(block);
            // Read after the removal, since a format fetched earlier would still name the list and
            // put the block back into it.
            QTextBlockFormat format = block.blockFormat();
            format.setMarker(QTextBlockFormat::MarkerType::NoMarker);
            format.setIndent(0);
            QTextCursor(block).setBlockFormat(format);
        }
    } else {
        QTextListFormat format;
        format.setStyle(styleFor(kind));
        format.setIndent(1);
        // The selected blocks join one new list, so an ordered list numbers them in sequence.
        cursor.createList(format);
        // Also written for the other kinds, because a former check list has to lose its boxes when
        // it becomes bullets or numbers.
        const auto marker = kind == QLatin1String("check") ? QTextBlockFormat::MarkerType::Unchecked
                                                           : QTextBlockFormat::MarkerType::NoMarker;
        for (const QTextBlock &block : blocks) {
            // Fetched after createList() so that writing it back keeps the new membership.
            QTextBlockFormat blockFormat = block.blockFormat();
            blockFormat.setMarker(marker);
            QTextCursor(block).setBlockFormat(blockFormat);
        }
    }
    cursor.endEditBlock();
}

void RichTextToolbar::toggleCodeBlock()
{
    // The block holding the cursor decides for the selection, even if other selected blocks
    // differ.
    const bool on = m_edit->textCursor().blockFormat().hasProperty(DeltaConverter::CodeBlock);
    changeBlocks([on](QTextBlockFormat &f) { DeltaConverter::setCodeBlock(f, on ? QString() : QStringLiteral("true")); });
}

void RichTextToolbar::toggleQuote()
{
    const bool on = m_edit->textCursor().blockFormat().boolProperty(DeltaConverter::Blockquote);
    changeBlocks([on](QTextBlockFormat &f) { DeltaConverter::setBlockquote(f, !on); });
}

void RichTextToolbar::indent(int step)
{
    QTextCursor cursor = m_edit->textCursor();
    cursor.beginEditBlock();
    for (const QTextBlock &block : selectedBlocks(cursor)) {
        QTextList *list = block.textList();
        if (!list) {
            QTextBlockFormat format = block.blockFormat();
            // Plain lines range from 0 to kMaxIndent, and steps beyond either end change nothing.
            format.setIndent(std::clamp(format.indent() + step, 0, kMaxIndent));
            QTextCursor(block).setBlockFormat(format);
            continue;
        }
        // A list line at another depth belongs to a list of its own.
        QTextListFormat format = list->format();
        // List depth begins at 1, as in toggleList(), so its range lies one higher than that of
        // plain lines. A line at depth 1 that is moved left stays at 1 and remains in its list.
        const int depth = std::clamp(format.indent() + step, 1, kMaxIndent + 1);
        if (depth == format.indent())
            continue;
        // The rest of the list format is carried over, so the line keeps its bullet or number
        // style at the new depth.
        format.setIndent(depth);
        list->remove(block);
        QTextCursor(block).createList(format);
    }
    cursor.endEditBlock();
}

void RichTextToolbar::setLink(const QString &url)
{
    changeChars([&url](QTextCharFormat &f) {
        // An empty address removes the link: the anchor flag and the target have to go together,
        // as the highlighter looks at the flag alone.
        f.setAnchor(!url.isEmpty());
        if (url.isEmpty())
            f.clearProperty(QTextFormat::AnchorHref);
        else
            f.setAnchorHref(url);
    });
}

bool RichTextToolbar::find(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Searches forward from the cursor and selects the match, so repeated calls step from one
    // match to the next.
    if (m_edit->find(text))
        return true;
    // Once more from the top.
    QTextCursor top = m_edit->textCursor();
    top.movePosition(QTextCursor::Start);
    // The second search then covers the whole document, including the part before the old
    // position.
    m_edit->setTextCursor(top);
    return m_edit->find(text);
}

void RichTextToolbar::ask(Ask what)
{
    m_asking = what;
    m_ask->clear();
    m_ask->setPlaceholderText(what == Ask::Link ? tr("输入链接地址，回车确认") : tr("输入查找内容，回车查找下一个"));
    // Shows the present link, to be changed or emptied. The editor's selection outlasts the loss
    // of focus, so the answer still applies to it.
    if (what == Ask::Link)
        m_ask->setText(m_edit->currentCharFormat().anchorHref());
    m_ask->show();
    m_ask->setFocus();
}

void RichTextToolbar::answer()
{
    if (m_asking == Ask::Search) {
        find(m_ask->text());
        // The field stays open and m_asking unchanged, so each further Enter goes to the next
        // match.
        return;
    }
    // Spaces around the address are dropped; an answer of nothing but spaces therefore removes the
    // link.
    setLink(m_ask->text().trimmed());
    m_asking = Ask::None;
    m_ask->hide();
    m_edit->setFocus();
}

void RichTextToolbar::pickColor(bool background)
{
    auto *dialog = new QColorDialog(this);
    // open() returns at once, so the dialog has to outlive this function and delete itself on
    // closing. A cancelled dialog emits no colorSelected and the text stays as it is.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QColorDialog::colorSelected, this, [this, background](const QColor &color) { setColor(background, color); });
    dialog->open();
}

void RichTextToolbar::showSizeMenu()
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::pair<const char *, QString> sizes[] = {{"小", QStringLiteral("small")},
                                                       {"正常", QString()},
                                                       {"大", QStringLiteral("large")},
                                                       {"超大", QStringLiteral("huge")}};
    // The size is captured by value because popup() does not wait: the array is gone by the time
    // an entry is chosen.
    for (const auto &[text, size] : sizes)
        menu->addAction(tr(text), this, [this, size] { setSize(size); });
    // The offset of one button height puts the menu's top left corner at the button's lower edge.
    menu->popup(button(QStringLiteral("format_size"))->mapToGlobal(QPoint(0, kButtonSize)));
}

void RichTextToolbar::showHeaderMenu()
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(tr("正文"), this, [this] { setHeader(0); });
    // Offers levels 1 to 3, although the highlighter can draw six; deeper headers already in a
    // note keep their level until another is chosen.
    for (int level = 1; level <= 3; ++level)
        menu->addAction(tr("标题 %1").arg(level), this, [this, level] { setHeader(level); });
    menu->popup(button(QStringLiteral("title"))->mapToGlobal(QPoint(0, kButtonSize)));
}
