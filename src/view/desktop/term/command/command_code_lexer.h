#pragma once

#include <Qsci/qscilexercustom.h>

#include <QColor>
#include <QFont>

// Bash highlighting in the Monokai Sublime colours (a darker variant on light backgrounds), with
// the command library's word table on top: words such as "grep" and the placeholder marks "{[",
// "$", "]}" in colours of their own, bold or italic, which the stock bash lexer cannot do.
class CommandCodeLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    enum Style { Default, Comment, Number, Keyword, String, BuiltIn, Variable, FirstWord = 10 };

    CommandCodeLexer(bool dark, int pixelSize, QObject *parent = nullptr);

    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;

    // The style a word of the table gets, or -1; exposed for the highlighting test.
    static int wordStyle(QByteArrayView word);

private:
    bool m_dark;
    int m_pixelSize;
};
