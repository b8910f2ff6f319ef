/*
 * Stacks a themed icon over a caption and redraws the icon when the palette changes. The
 * constructor and changeEvent share paintIcon, which reads the palette at the time of the call.
 */
#include "view/desktop/term/page/panel_drag_placeholder.h"

#include "view/common/material_icon.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kChartIcon = QStringLiteral("insert_chart");
constexpr int kIconSize = 48;
}

PanelDragPlaceholder::PanelDragPlaceholder(QWidget *parent) : QWidget(parent), m_icon(new QLabel(this))
{
    paintIcon();
    auto *layout = new QVBoxLayout(this);
    // This stretch and the one after the caption split the spare height evenly, which keeps the
    // pair centred.
    layout->addStretch();
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QString::fromUtf8(kText), this), 0, Qt::AlignHCenter);
    layout->addStretch();
}

// The icon is a picture: it takes a new theme's text colour only when drawn again.
void PanelDragPlaceholder::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        paintIcon();
    QWidget::changeEvent(event);
}

void PanelDragPlaceholder::paintIcon()
{
    m_icon->setPixmap(MaterialIcon::pixmap(kChartIcon, palette().color(QPalette::WindowText), kIconSize));
}
