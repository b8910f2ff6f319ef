#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class IconButton;
class QLineEdit;
class QTextCharFormat;
class QTextBlockFormat;
class RichTextEdit;

// The rich-text editor's buttons, in order: undo, redo, font size, bold, italic, underline,
// strikethrough, inline code, subscript, superscript, text colour, background colour, clear
// formatting, header, numbered list, bulleted list, check list, code block, quote, indent,
// outdent, link, search, cut, copy, paste. Below them a field that asks for a link or a search.
class RichTextToolbar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kButtonSize = 32;
    static constexpr int kMaxIndent = 8;
    enum class Ask { None, Link, Search };

    explicit RichTextToolbar(RichTextEdit *edit, QWidget *parent = nullptr);

    // By icon name: "format_bold", "format_list_numbered", ...
    IconButton *button(const QString &icon) const;
    const QList<IconButton *> &buttons() const { return m_buttons; }
    QLineEdit *askField() const { return m_ask; }

    // Also the buttons' actions, for the keyboard and for tests.
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void toggleStrike();
    void toggleCode();
    void toggleScript(bool super);
    void setSize(const QString &size);
    void setColor(bool background, const QColor &color);
    void clearFormatting();
    void setHeader(int level);
    // "ordered", "bullet" or "check".
    void toggleList(const QString &kind);
    void toggleCodeBlock();
    void toggleQuote();
    void indent(int step);
    void setLink(const QString &url);
    bool find(const QString &text);

private:
    void add(const QString &icon, const QString &tip, std::function<void()> action);
    void changeChars(const std::function<void(QTextCharFormat &)> &change);
    void changeBlocks(const std::function<void(QTextBlockFormat &)> &change);
    void ask(Ask what);
    void answer();
    void pickColor(bool background);
    void showSizeMenu();
    void showHeaderMenu();

    RichTextEdit *m_edit;
    QList<IconButton *> m_buttons;
    QLineEdit *m_ask;
    Ask m_asking = Ask::None;
};
