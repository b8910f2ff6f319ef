/*
 * Draws a host as a clickable card whose look is settled in the constructor. The chained flag
 * picks blue for the dot, name and border; otherwise the dot is grey and the card keeps its
 * default frame. A change of the chain therefore needs a new entry.
 */
#include "view/desktop/hosts/add_tabs/jump_host_entry.h"

#include "core/model/host_model.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/add_tabs/chain_entry.h"
#include "view/desktop/hosts/add_tabs/color_dot.h"
#include "view/desktop/hosts/add_tabs/tab_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr int kDot = 8;
constexpr int kNamePixels = 14;
constexpr int kAddressPixels = 12;
constexpr int kPadding = 10;
constexpr int kTextSpacing = 2;
} // namespace

JumpHostEntry::JumpHostEntry(const HostModel &host, bool chained, QWidget *parent) : OutlinedCard(parent), m_chained(chained)
{
    const QColor blue = QColor::fromRgba(ChainEntry::kHopColor);
    const QColor grey = QColor::fromRgba(CustomAppTheme::kGrey);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(kTextSpacing);
    // An invalid colour leaves an unchained name in the theme's text colour.
    texts->addWidget(TabLabel::make(host.name, kNamePixels, QFont::DemiBold, chained ? blue : QColor()));
    texts->addWidget(TabLabel::make(host.ipAddress, kAddressPixels, QFont::Normal, grey));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->addWidget(new ColorDot(chained ? blue : grey, kDot));
    row->addLayout(texts, 1);
    if (chained)
        setBorderColor(blue);
    setCursor(Qt::PointingHandCursor);
}

// A press that is dragged off the card and released outside does not click.
void JumpHostEntry::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
