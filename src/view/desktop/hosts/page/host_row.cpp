/*
 * Shows one host as a row of seven cells and turns clicks into actions. A click on the row itself
 * asks HostsLogic for a session, while the tick box and the two buttons have handlers of their
 * own. Ticks live in HostsLogic and the hovered id in an observable passed in from outside, so the
 * row follows both by signal and keeps no copy.
 */
#include "view/desktop/hosts/page/host_row.h"

#include "core/common/color_util.h"
#include "core/common/time_format.h"
#include "core/model/host_model.h"
#include "view/look/custom_app_theme.h"
#include "view/look/icon_button.h"
#include "view/desktop/hosts/add/add_page.h"
#include "view/desktop/hosts/hosts_logic.h"
#include "view/desktop/hosts/page/elided_label.h"
#include "view/desktop/hosts/page/group_cell.h"
#include "view/desktop/hosts/page/host_delete_dialog.h"
#include "view/desktop/hosts/page/hosts_columns.h"
#include "view/desktop/hosts/page/ping_cell.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kButtonSize = 30;
// Odd rows are this much darker than the page; the hovered row takes the primary colour.
constexpr double kOddRowFactor = 0.85;
constexpr double kLightOddRowFactor = 0.96;
constexpr int kHoverAlpha = 48;
// QColor::lightness runs from 0 to 255; below the middle the page counts as dark.
constexpr int kDarkLightness = 128;

QString translated(const char *text)
{
    return QCoreApplication::translate("HostsTable", text);
}
} // namespace

// The address, remark and time texts are read once here, so a change to the host or to the hidden
// flag needs a new row. `hovered` is kept by reference and must outlive the row.
HostRow::HostRow(HostsLogic &logic, std::shared_ptr<HostModel> host, const GroupModel *group, int position,
                 Observable<QString> &hovered, QWidget *parent)
    : QWidget(parent), m_logic(logic), m_host(std::move(host)), m_position(position), m_hovered(hovered)
{
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    const bool hidden = m_logic.state().hideAddress.value();
    // The cells must stay seven and in the header's order, since HostsColumns places both by
    // position.
    HostsColumns::layOut(this, {nameCell(), new ElidedLabel(addressText(*m_host, hidden), true),
                                new ElidedLabel(remarkText(*m_host), true),
                                new ElidedLabel(lastConnectionText(*m_host), true),
                                new PingCell(m_logic, m_host->ipAddress), new GroupCell(group), actionsCell()});
    connect(&m_logic.state().selectedHosts, &ObservableBase::changed, this, &HostRow::followTicks);
    connect(&m_hovered, &ObservableBase::changed, this, qOverload<>(&QWidget::update));
    // The signal tells only of later changes, so a tick made before this row existed is picked up
    // here.
    followTicks();
}

QString HostRow::addressText(const HostModel &host, bool hidden)
{
    // Checked before the hidden flag, so a serial host shows its label even while addresses are
    // hidden.
    if (host.isSerial())
        return QString::fromUtf8(kSerialAddress);
    return hidden ? QString::fromUtf8(kHiddenAddress) : host.ipAddress;
}

QString HostRow::remarkText(const HostModel &host)
{
    // The editor stores an empty remark for a host left without one.
    return host.remark && !host.remark->isEmpty() ? *host.remark : QString::fromUtf8(kNone);
}

QString HostRow::lastConnectionText(const HostModel &host)
{
    if (!host.lastConnection)
        return QString::fromUtf8(kNone);
    return TimeFormat::formatDate(*host.lastConnection, kTimePattern);
}

QString HostRow::hostId() const
{
    return m_host->id;
}

// Creates the tick box that followTicks dereferences, so it has to run first.
QWidget *HostRow::nameCell()
{
    auto *cell = new QWidget;
    m_tick = new QCheckBox(cell);
    // The row's pointing hand would be inherited here, though a click on the box ticks instead of
    // connecting.
    m_tick->setCursor(Qt::ArrowCursor);
    // The style draws the box's border from the window colour, which vanishes on a dark page.
    QPalette tickColors = m_tick->palette();
    tickColors.setColor(QPalette::Window, QColor::fromRgba(CustomAppTheme::kGrey));
    m_tick->setPalette(tickColors);
    connect(m_tick, &QCheckBox::toggled, this, [this](bool on) { m_logic.setTicked(m_host->id, on); });
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tick);
    layout->addWidget(new ElidedLabel(m_host->name), 1);
    return cell;
}

QWidget *HostRow::actionsCell()
{
    auto *cell = new QWidget;
    m_edit = new IconButton(QStringLiteral("edit"), QSize(kButtonSize, kButtonSize), cell);
    m_edit->setToolTip(translated(kEditTip));
    m_delete = new IconButton(QStringLiteral("delete"), QSize(kButtonSize, kButtonSize), cell);
    m_delete->setToolTip(translated(kDeleteTip));
    const QString id = m_host->id;
    connect(m_edit, &IconButton::clicked, this, [id] { AddPage::showDialog(id); });
    // The dialog belongs to the window, because as a child of the row it would be destroyed with
    // it. The window is looked up at the click, when the row has been placed in it.
    connect(m_delete, &IconButton::clicked, this, [this, id] { HostDeleteDialog::ask(id, window()); });
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    layout->addWidget(m_delete);
    layout->addStretch();
    return cell;
}

void HostRow::followTicks()
{
    // Without the blocker setChecked would emit toggled and send the logic a tick it already has,
    // in the middle of its own change notice.
    const QSignalBlocker quiet(m_tick);
    m_tick->setChecked(m_logic.isTicked(m_host->id));
}

// Hover wins over striping. Otherwise position 0 stays transparent, position 1 gets the darker
// stripe, and so on in turn.
QColor HostRow::background() const
{
    const QColor page = palette().color(QPalette::Window);
    if (m_hovered.value() == m_host->id) {
        QColor hover = QColor::fromRgba(CustomAppTheme::kPrimary);
        // 48 of 255 is about 19 percent, so the page shines through the primary colour.
        hover.setAlpha(kHoverAlpha);
        return hover;
    }
    if (m_position % 2 == 0)
        return Qt::transparent;
    const bool dark = page.lightness() < kDarkLightness;
    return ColorUtil::adjustColorBrightness(page, dark ? kOddRowFactor : kLightOddRowFactor);
}

void HostRow::enterEvent(QEnterEvent *event)
{
    m_hovered.set(m_host->id);
    QWidget::enterEvent(event);
}

void HostRow::leaveEvent(QEvent *event)
{
    // Clears only its own id; if another row has already entered its id, that highlight must stay.
    if (m_hovered.value() == m_host->id)
        m_hovered.set({});
    QWidget::leaveEvent(event);
}

void HostRow::mousePressEvent(QMouseEvent *event)
{
    // The base handler would ignore the press and let it travel to the parent. Without that call
    // the row keeps the mouse and also gets the release.
    m_pressed = event->button() == Qt::LeftButton;
}

void HostRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Both ends must be the left button and the release must fall inside the row, so dragging out
    // before letting go cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        m_logic.newConnectTerm(m_host->id);
}

void HostRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), background());
}
