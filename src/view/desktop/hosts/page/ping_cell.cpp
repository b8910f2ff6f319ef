/*
 * Shows the latency of one address as coloured text. Both the constructor and follow() try the
 * shared cache first through showCached() and may then call measure(), whose answer arrives in a
 * callback. Either way the number ends in display(), which sets colour and text together.
 */
#include "view/desktop/hosts/page/ping_cell.h"

#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/hosts_logic.h"

namespace {
constexpr char kNoValue[] = "-";
constexpr char kUnit[] = " ms";
} // namespace

PingCell::PingCell(HostsLogic &logic, const QString &address, QWidget *parent)
    : ElidedLabel(QString::fromUtf8(kNoValue), true, parent), m_logic(logic), m_address(address)
{
    connect(&m_logic.state().pingByAddress, &ObservableBase::changed, this, &PingCell::follow);
    if (!showCached())
        measure();
}

QString PingCell::textFor(int milliseconds)
{
    // Zero is what showCached() passes for a missing entry, so it reads as no value, like a
    // negative number.
    if (milliseconds <= 0)
        return QString::fromUtf8(kNoValue);
    return QString::number(milliseconds) + QString::fromUtf8(kUnit);
}

QColor PingCell::colorFor(int milliseconds)
{
    if (milliseconds <= 0)
        return {};
    // Both limits are inclusive: 60 is still fast, 61 and 100 are slow, 101 is red.
    if (milliseconds <= kFastUpTo)
        return QColor::fromRgba(kFast);
    if (milliseconds <= kSlowUpTo)
        return QColor::fromRgba(kSlow);
    return QColor::fromRgba(CustomAppTheme::kRed);
}

void PingCell::follow()
{
    // Only an emptied cache (a refresh) asks again: other cells' results must not re-probe an
    // address whose own measurement failed.
    if (!showCached() && m_logic.state().pingByAddress.value().isEmpty())
        measure();
}

bool PingCell::showCached()
{
    const QHash<QString, int> &cache = m_logic.state().pingByAddress.value();
    const auto cached = cache.constFind(m_address);
    const bool found = cached != cache.constEnd();
    // Runs for a miss too, so that an old figure gives way to the dash.
    display(found ? *cached : 0);
    return found;
}

void PingCell::measure()
{
    // A refresh while a measurement runs waits for that one.
    if (m_measuring)
        return;
    // Set before the call: were the answer to come back at once, setting it afterwards would block
    // every later measurement.
    m_measuring = true;
    m_logic.getPing(m_address, this, [this](int milliseconds) {
        m_measuring = false;
        display(milliseconds);
    });
}

void PingCell::display(int milliseconds)
{
    setTextColor(colorFor(milliseconds));
    setFullText(textFor(milliseconds));
}
