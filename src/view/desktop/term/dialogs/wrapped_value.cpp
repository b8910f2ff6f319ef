#include "view/desktop/term/dialogs/wrapped_value.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QTextDocument>

#include <cmath>

namespace {
// Narrower than this it would be a column of single characters.
constexpr int kMinimumCharacters = 8;
constexpr QTextOption::WrapMode kWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
} // namespace

WrappedValue::WrappedValue(const QString &text, QWidget *parent) : QTextEdit(parent)
{
    // As large as the texts beside it: the system's fixed font is often smaller.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (font().pixelSize() > 0)
        mono.setPixelSize(font().pixelSize());
    else
        mono.setPointSizeF(font().pointSizeF());
    setFont(mono);
    // Text on the page, not a field: the application's sheet gives editors a box.
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: none; padding: 0; }"));
    setFrameShape(QFrame::NoFrame);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(kWrap);
    document()->setDocumentMargin(0);
    setPlainText(text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

int WrappedValue::heightForWidth(int width) const
{
    QTextDocument laidOut;
    laidOut.setDefaultFont(font());
    laidOut.setDocumentMargin(0);
    QTextOption option;
    option.setWrapMode(kWrap);
    laidOut.setDefaultTextOption(option);
    laidOut.setPlainText(toPlainText());
    laidOut.setTextWidth(width);
    return int(std::ceil(laidOut.size().height()));
}

QSize WrappedValue::sizeHint() const
{
    int width = 0;
    for (const QString &line : toPlainText().split(u'\n'))
        width = qMax(width, QFontMetrics(font()).horizontalAdvance(line) + 1);
    return {width, heightForWidth(width)};
}

QSize WrappedValue::minimumSizeHint() const
{
    const int width = QFontMetrics(font()).horizontalAdvance(QLatin1Char('M')) * kMinimumCharacters;
    return {width, heightForWidth(width)};
}
