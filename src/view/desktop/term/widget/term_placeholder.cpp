/*
 * Lays out an icon above a caption, centred between two stretches, and renders the icon again when
 * the palette changes.
 */
#include "view/desktop/term/widget/term_placeholder.h"

#include "view/common/material_icon.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

TermPlaceholder::TermPlaceholder(QWidget *parent)
    : QWidget(parent), m_icon(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    paintIcon();
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    auto *text = new QLabel(kText.toString(), this);
    QFont font = text->font();
    font.setPixelSize(kTextSize);
    text->setFont(font);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void TermPlaceholder::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The pixmap has its colour baked in, so unlike the caption it would keep the old theme's
    // colour until it is rendered again.
    if (event->type() == QEvent::PaletteChange)
        paintIcon();
}

void TermPlaceholder::paintIcon()
{
    m_icon->setPixmap(MaterialIcon::pixmap(kIcon.toString(), palette().color(QPalette::WindowText), kIconSize));
}
