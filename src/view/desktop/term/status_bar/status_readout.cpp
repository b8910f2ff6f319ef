/*
 * Ties one label to one observed value: a change calls follow, which asks the supplied function
 * for a new text, while a palette change recolours label and icon without making the text again.
 * The function takes no argument, so it must fetch the current value itself.
 */
#include "view/desktop/term/status_bar/status_readout.h"

#include "core/common/observable_base.h"
#include "view/common/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kIconSize = 16;
constexpr int kGap = 4;
} // namespace

StatusReadout::StatusReadout(const QString &iconName, const QString &tooltip, ObservableBase &watched,
                             std::function<QString()> text, QWidget *parent)
    : StatusBarItem(parent), m_iconName(iconName), m_icon(new QLabel), m_text(new QLabel), m_make(std::move(text))
{
    setToolTip(tooltip);
    m_icon->setFixedSize(kIconSize, kIconSize);
    QFont font = m_text->font();
    font.setPixelSize(kTextPixels);
    m_text->setFont(font);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(kGap);
    layout->addWidget(m_icon);
    layout->addWidget(m_text);
    connect(&watched, &ObservableBase::changed, this, &StatusReadout::follow);
    // Both run once here so that the readout is complete before a change arrives; redraws() is
    // therefore 1 after construction.
    followPalette();
    follow();
}

void StatusReadout::follow()
{
    ++m_redraws;
    m_text->setText(m_make());
}

void StatusReadout::followPalette()
{
    const QColor color = shade(this, kOpacity);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, color);
    m_text->setPalette(palette);
    m_icon->setPixmap(MaterialIcon::pixmap(m_iconName, color, kIconSize));
}
