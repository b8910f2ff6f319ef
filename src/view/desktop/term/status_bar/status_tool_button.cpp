/*
 * Lays an icon widget and a label side by side and colours both from one shade of the palette. The
 * constructor for a still icon delegates to the one that takes a widget, then adds the icon's
 * name; followPalette picks how to colour by the icon's actual type.
 */
#include "view/desktop/term/status_bar/status_tool_button.h"

#include "view/common/breathing_icon.h"
#include "view/common/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kIconSize = 16;
constexpr int kGap = 4;
} // namespace

StatusToolButton::StatusToolButton(QWidget *icon, const QString &label, const QString &tooltip, QWidget *parent)
    : StatusBarItem(parent), m_icon(icon), m_label(new QLabel(label))
{
    setToolTip(tooltip);
    QFont font = m_label->font();
    font.setPixelSize(kLabelPixels);
    m_label->setFont(font);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(kGap);
    layout->addWidget(m_icon);
    layout->addWidget(m_label);
    // m_iconName is still empty here, so a plain QLabel icon gets no pixmap yet; a breathing icon
    // does get its colour.
    followPalette();
}

StatusToolButton::StatusToolButton(const QString &iconName, const QString &label, const QString &tooltip,
                                   QWidget *parent)
    : StatusToolButton(new QLabel, label, tooltip, parent)
{
    m_iconName = iconName;
    m_icon->setFixedSize(kIconSize, kIconSize);
    // The second call draws the pixmap now that the name is known.
    followPalette();
}

void StatusToolButton::followPalette()
{
    const QColor color = shade(this, kOpacity);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, color);
    m_label->setPalette(palette);
    if (auto *breathing = qobject_cast<BreathingIcon *>(m_icon))
        breathing->setColor(color);
    else if (auto *still = qobject_cast<QLabel *>(m_icon); still && !m_iconName.isEmpty())
        still->setPixmap(MaterialIcon::pixmap(m_iconName, color, kIconSize));
}
