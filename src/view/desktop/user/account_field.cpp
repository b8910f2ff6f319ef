/*
 * Builds a one-line input with room below it for the message of a failed check. The edit sits in a
 * row that addTrailing extends to the right, and that row and the message label share one column.
 * setMessage drives the label's text and visibility together, and message() reads both back.
 */
#include "view/desktop/user/account_field.h"

#include "view/look/custom_app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kMessagePixelSize = 12;
}

AccountField::AccountField(const QString &hint, bool hidden, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit), m_message(new QLabel), m_row(new QHBoxLayout)
{
    m_edit->setPlaceholderText(hint);
    m_edit->setMinimumHeight(kHeight);
    if (hidden)
        m_edit->setEchoMode(QLineEdit::Password);
    // The fill is the palette's text colour at a tenth of full opacity, so it shows on light and
    // dark backgrounds alike; black text gives about rgba(0, 0, 0, 0.1).
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(kFillOpacity);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-radius: %1px; padding: 0 12px; "
                                         "background: rgba(%2, %3, %4, %5); }")
                              .arg(kRadius)
                              .arg(fill.red())
                              .arg(fill.green())
                              .arg(fill.blue())
                              .arg(fill.alphaF()));
    QPalette red = m_message->palette();
    red.setColor(QPalette::WindowText, QColor::fromRgba(CustomAppTheme::kRed));
    m_message->setPalette(red);
    QFont small = m_message->font();
    small.setPixelSize(kMessagePixelSize);
    m_message->setFont(small);
    m_message->hide();
    m_row->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the edit the width that trailing widgets leave over.
    m_row->addWidget(m_edit, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addLayout(m_row);
    column->addWidget(m_message);
}

QString AccountField::text() const
{
    return m_edit->text();
}

void AccountField::setMessage(const QString &message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

QString AccountField::message() const
{
    // isHidden() reports the label's own flag, so the message can be read even while the page is
    // not on screen, when isVisible() would be false.
    return m_message->isHidden() ? QString() : m_message->text();
}

void AccountField::addTrailing(QWidget *widget)
{
    m_row->addWidget(widget);
}
