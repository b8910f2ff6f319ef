/*
 * Draws one card of the jump chain: a coloured dot, then the host's name, address and latency,
 * then a close button or a target mark. The host is read only during construction, apart from its
 * id, which is kept so the owner can match a latency to the card. Afterwards the latency line
 * alone changes, through setLatency().
 */
#include "view/desktop/hosts/add_tabs/chain_entry.h"

#include "core/model/host_model.h"
#include "view/common/material_icon.h"
#include "view/look/icon_button.h"
#include "view/desktop/hosts/add_tabs/color_dot.h"
#include "view/desktop/hosts/add_tabs/tab_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kCircle = 20;
constexpr int kNamePixels = 16;
constexpr int kTextPixels = 13;
constexpr int kMarkPixels = 16;
constexpr int kCloseSize = 24;
constexpr int kPadding = 12;
constexpr char kAddress[] = "IP: %1:%2";
} // namespace

ChainEntry::ChainEntry(const HostModel &host, Kind kind, QWidget *parent)
    : OutlinedCard(parent), m_hostId(host.id), m_latency(TabLabel::make({}, kTextPixels))
{
    const QColor circle = QColor::fromRgba(kind == Kind::Target ? HopLatency::kGreen : kHopColor);
    // These labels have no parent yet; they become the card's children once the column joins the
    // row that is installed on the card.
    auto *texts = new QVBoxLayout;
    texts->addWidget(TabLabel::make(host.name, kNamePixels, QFont::DemiBold));
    texts->addWidget(TabLabel::make(tr(kAddress).arg(host.ipAddress).arg(host.port), kTextPixels));
    texts->addWidget(m_latency);
    if (kind == Kind::Target)
        texts->addWidget(targetMark());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->addWidget(new ColorDot(circle, kCircle, QStringLiteral("arrow_downward")), 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    // The target ends here, so m_close stays null and removeClicked is not emitted for it.
    if (kind == Kind::Target)
        return;
    m_close = new IconButton(QStringLiteral("close"), QSize(kCloseSize, kCloseSize), this);
    row->addWidget(m_close, 0, Qt::AlignTop);
    connect(m_close, &IconButton::clicked, this, &ChainEntry::removeClicked);
}

QWidget *ChainEntry::targetMark()
{
    const QColor green = QColor::fromRgba(HopLatency::kGreen);
    auto *mark = new QWidget;
    auto *icon = new QLabel;
    icon->setPixmap(MaterialIcon::pixmap(QStringLiteral("check_circle"), green, kMarkPixels));
    auto *row = new QHBoxLayout(mark);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(icon);
    row->addWidget(TabLabel::make(tr(kTargetText), kTextPixels, QFont::Normal, green), 1);
    return mark;
}

void ChainEntry::setLatency(const HopLatency &latency)
{
    // The text starts out empty, so a new card shows no latency until its owner calls this.
    m_latency->setText(latency.text);
    TabLabel::setColor(m_latency, latency.color);
}
