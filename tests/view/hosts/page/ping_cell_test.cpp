/*
 * Builds ping cells over the host page fixture's logic and checks what they show for a latency.
 * Cells and tests meet in one map, pingByAddress: the first test fills it before building a cell,
 * the second lets a cell measure an address and waits for the entry to arrive. A value of 0 or
 * less reads as a dash.
 */
#include "view/desktop/hosts/page/ping_cell.h"

#include "hosts_page_fixture.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/hosts_logic.h"

#include <QWidget>

namespace {

using PingCellTest = HostsPageFixture;

TEST_F(PingCellTest, CachedLatencyPicksTextAndColour)
{
    // A default QColor is invalid, which marks the cases whose expected colour is the cell's own
    // palette text, resolved further down.
    const QColor normal;
    const QColor green = QColor::fromRgba(PingCell::kFast);
    const QColor orange = QColor::fromRgba(PingCell::kSlow);
    const QColor red = QColor::fromRgba(CustomAppTheme::kRed);
    const struct
    {
        int milliseconds;
        const char *text;
        QColor color;
    } cases[] = {
        {-1, "-", normal}, {0, "-", normal},      {1, "1 ms", green},      {60, "60 ms", green},
        {61, "61 ms", orange}, {100, "100 ms", orange}, {101, "101 ms", red}, {2500, "2500 ms", red},
    };
    QWidget parent;
    for (const auto &c : cases) {
        const QString address = QStringLiteral("10.2.0.%1").arg(c.milliseconds + 10);
        QHash<QString, int> cache = logic->state().pingByAddress.value();
        cache.insert(address, c.milliseconds);
        logic->state().pingByAddress.set(cache);
        const PingCell cell(*logic, address, &parent);
        EXPECT_EQ(cell.text(), QString::fromUtf8(c.text)) << c.milliseconds;
        EXPECT_EQ(cell.toolTip(), QString::fromUtf8(c.text)) << c.milliseconds;
        const QColor expected = c.color.isValid() ? c.color : cell.palette().color(QPalette::WindowText);
        EXPECT_EQ(cell.textColor(), expected) << c.milliseconds;
    }
}

TEST_F(PingCellTest, UncachedAddressIsMeasuredAndSharedByItsCells)
{
    const struct
    {
        const char *address;
        const char *text;
    } cases[] = {
        {"10.3.0.1", "7 ms"},
        {"silent.example", "-"},
    };
    for (const auto &c : cases) {
        const QString address = QString::fromUtf8(c.address);
        PingCell first(*logic, address);
        EXPECT_EQ(first.text(), QStringLiteral("-"));
        // Waits for the key and not for a text, because the silent address shows a dash both
        // before and after its measurement.
        ASSERT_TRUE(waitUntil([&] { return logic->state().pingByAddress.value().contains(address); })) << c.address;
        EXPECT_EQ(first.text(), QString::fromUtf8(c.text)) << c.address;
        // A second cell reads the cache at once.
        const PingCell second(*logic, address);
        EXPECT_EQ(second.text(), QString::fromUtf8(c.text)) << c.address;
    }
}

} // namespace
