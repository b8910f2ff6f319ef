/*
 * Shows the sending and receiving rates of the session's selected network interface, each behind
 * an arrow. The constructor subscribes to the measured values and to the interface selection, then
 * fills in colours and text once, since the signals report only later changes. Text and colours
 * are refreshed by separate methods, so a new measurement leaves the icons alone.
 */
#include "view/desktop/term/status_bar/network_readout.h"

#include "core/model/term_model.h"
#include "view/common/material_icon.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/term/status_bar/status_readout.h"
#include "view/desktop/term/status_bar/status_readouts.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kIconSize = 16;
const QString kUpIcon = QStringLiteral("arrow_upward");
const QString kDownIcon = QStringLiteral("arrow_downward");

// The minimum width and right alignment keep the bar from shifting as the rates gain or lose
// digits.
QLabel *rateLabel()
{
    auto *label = new QLabel;
    QFont font = label->font();
    font.setPixelSize(StatusReadout::kTextPixels);
    label->setFont(font);
    label->setMinimumWidth(NetworkReadout::kRateWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

NetworkReadout::NetworkReadout(std::shared_ptr<TermModel> session, QWidget *parent)
    : StatusBarItem(parent), m_session(std::move(session)), m_up(new QLabel), m_sending(rateLabel()), m_down(new QLabel),
      m_receiving(rateLabel())
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(2);
    // The labels were created without a parent; adding them to the layout makes this widget their
    // owner.
    for (QWidget *part : {static_cast<QWidget *>(m_up), static_cast<QWidget *>(m_sending),
                          static_cast<QWidget *>(m_down), static_cast<QWidget *>(m_receiving)})
        layout->addWidget(part);
    const TermMonitor &monitor = m_session->monitor;
    connect(&monitor.network, &ObservableBase::changed, this, &NetworkReadout::follow);
    connect(&monitor.selectedInterface, &ObservableBase::changed, this, &NetworkReadout::follow);
    followPalette();
    follow();
}

// Reads both observables again whichever of them changed, so the rates shown belong to the
// interface selected now.
void NetworkReadout::follow()
{
    const TermMonitor &monitor = m_session->monitor;
    const NetworkRate rates = StatusReadouts::rates(monitor.network.value(), monitor.selectedInterface.value());
    m_sending->setText(StatusReadouts::rate(rates.txRate));
    m_receiving->setText(StatusReadouts::rate(rates.rxRate));
}

// The arrows are finished images and have to be drawn again to change colour. They use the theme's
// primary colour, while the rates take a shade worked out for this widget.
void NetworkReadout::followPalette()
{
    const QColor primary = QColor::fromRgba(CustomAppTheme::kPrimary);
    m_up->setPixmap(MaterialIcon::pixmap(kUpIcon, primary, kIconSize));
    m_down->setPixmap(MaterialIcon::pixmap(kDownIcon, primary, kIconSize));
    const QColor color = shade(this, StatusReadout::kOpacity);
    for (QLabel *rate : {m_sending, m_receiving}) {
        QPalette palette = rate->palette();
        palette.setColor(QPalette::WindowText, color);
        rate->setPalette(palette);
    }
}
