/*
 * Tests the jump host page against a form whose `jumpHostIds` is the chain being edited. Clicks,
 * drags and close buttons act on the widgets, and the tests then compare the form's ids with the
 * hops on screen. The two can differ: an id with no stored host stays in the form and in the count
 * but has no hop. Latency texts arrive later through the event loop, so they are waited for. The
 * page reads the form when it is built, so a test fills the form first.
 */
#include "view/desktop/hosts/add_tabs/host_jump_page.h"

#include "../hosts_fixture.h"
#include "tab_window.h"
#include "view/look/custom_app_theme.h"
#include "view/look/icon_button.h"
#include "view/desktop/hosts/add_state.h"
#include "view/desktop/hosts/add_tabs/chain_entry.h"
#include "view/desktop/hosts/add_tabs/chain_list.h"
#include "view/desktop/hosts/add_tabs/hop_latency.h"
#include "view/desktop/hosts/add_tabs/jump_chain_column.h"
#include "view/desktop/hosts/add_tabs/jump_host_column.h"
#include "view/desktop/hosts/add_tabs/jump_host_entry.h"
#include "view/desktop/hosts/add_tabs/row_list.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class HostJumpPageTest : public HostsFixture
{
protected:
    HostJumpPageTest()
    {
        // The ids a to d are what the chain holds. "web" occurs in the name of a and in the text
        // "behind web" of b, so that search finds two hosts. The address of d is one that gets no
        // reply, which gives the timeout case.
        storeHost(QStringLiteral("a"), QStringLiteral("web1"), {}, std::nullopt, QStringLiteral("10.0.0.1"));
        storeHost(QStringLiteral("b"), QStringLiteral("db"), {}, QStringLiteral("behind web"), QStringLiteral("10.0.0.2"));
        storeHost(QStringLiteral("c"), QStringLiteral("mail"), {}, std::nullopt, QStringLiteral("10.0.0.3"));
        storeHost(QStringLiteral("d"), QStringLiteral("quiet"), {}, std::nullopt, QStringLiteral("silent.host"));
    }

    // Builds a new page over the same form and leaves an earlier page alone, so a test that opens
    // twice deletes the first page itself.
    HostJumpPage &open()
    {
        page = new HostJumpPage(form);
        tabs.show(page);
        settle();
        return *page;
    }

    QList<JumpHostEntry *> offered() const
    {
        QList<JumpHostEntry *> entries;
        // Rows of other kinds are skipped, so an index into the result counts hosts and not rows.
        for (QWidget *row : page->hostColumn()->list()->rows())
            if (auto *entry = qobject_cast<JumpHostEntry *>(row))
                entries.append(entry);
        return entries;
    }

    QList<ChainEntry *> hops() const
    {
        QList<ChainEntry *> entries;
        for (QWidget *hop : page->chainColumn()->hops()->entries())
            entries.append(qobject_cast<ChainEntry *>(hop));
        return entries;
    }

    static QStringList idsOf(const QList<ChainEntry *> &entries)
    {
        QStringList ids;
        for (ChainEntry *entry : entries)
            ids.append(entry->hostId());
        return ids;
    }

    static QStringList textsOf(QWidget *widget)
    {
        QStringList texts;
        for (QLabel *label : widget->findChildren<QLabel *>())
            // Rows of an earlier build wait hidden for their deletion.
            if (!label->text().isEmpty() && label->isVisibleTo(widget))
                texts.append(label->text());
        return texts;
    }

    // Drags the hop at `from` to the slot above the hop at `slot`, or below the last one.
    void drag(int from, int slot)
    {
        // Both positions count the hops on screen, not the ids in the form. With three hops, slot
        // 0 aims 2 pixels below the top edge of the first hop, and slot 3 aims 4 pixels below the
        // bottom of the last.
        const QList<ChainEntry *> entries = hops();
        ChainEntry *dragged = entries.at(from);
        const QRect last = entries.last()->geometry();
        const int y = slot < entries.size() ? entries.at(slot)->geometry().top() + 2 : last.bottom() + 4;
        const QPoint start = dragged->rect().center();
        // Mouse events take positions relative to the widget that receives them, while the hops'
        // geometry is relative to their parent, so the end point is mapped into the dragged hop.
        const QPoint end = dragged->mapFrom(dragged->parentWidget(), QPoint(last.center().x(), y));
        QTest::mousePress(dragged, Qt::LeftButton, {}, start);
        // A first move of 20 pixels towards the goal exceeds Qt's default drag distance of 10. The
        // second move then takes the hop to its slot.
        QTest::mouseMove(dragged, start + QPoint(0, end.y() > start.y() ? 20 : -20));
        QTest::mouseMove(dragged, end);
        QTest::mouseRelease(dragged, Qt::LeftButton, {}, end);
        settle();
    }

    TabWindow tabs;
    AddState form;
    HostJumpPage *page = nullptr;
};

TEST_F(HostJumpPageTest, OffersTheStoredHostsAndChainsAClickedOneOnce)
{
    open();
    ASSERT_EQ(offered().size(), 4);
    for (int click = 0; click < 2; ++click) {
        // The entries are fetched again for the second click, as the first may have rebuilt the
        // list. Clicking a host that is already chained must leave a single "c".
        QTest::mouseClick(offered().at(2), Qt::LeftButton);
        settle();
    }
    EXPECT_EQ(form.jumpHostIds.value(), QStringList{"c"});
    EXPECT_EQ(idsOf(hops()), QStringList{"c"});
    QList<bool> chained;
    for (JumpHostEntry *entry : offered())
        chained.append(entry->isChained());
    EXPECT_EQ(chained, (QList<bool>{false, false, true, false}));

    page->hostColumn()->searchField()->setText(QStringLiteral("web"));
    settle();
    EXPECT_EQ(offered().size(), 2);
    page->hostColumn()->searchField()->setText(QStringLiteral("nothing like it"));
    settle();
    EXPECT_TRUE(offered().isEmpty());
    EXPECT_EQ(textsOf(page->hostColumn()->list()), QStringList{JumpHostColumn::kNoHosts});
}

TEST_F(HostJumpPageTest, DraggingAHopReordersTheFormsChain)
{
    // The hops shown are a, b and c, and the hidden "gone" must keep index 1 in the form. For {0,
    // 3} the shown order becomes b, c, a, and putting "gone" back at index 1 gives b, gone, c, a.
    const struct
    {
        int from;
        int slot;
        QStringList expected;
    } cases[] = {
        {0, 3, {"b", "gone", "c", "a"}}, // below the last
        {2, 0, {"c", "gone", "a", "b"}},
        {1, 3, {"a", "gone", "c", "b"}},
        {0, 1, {"a", "gone", "b", "c"}}, // dropped where it was
    };
    for (const auto &c : cases) {
        form.jumpHostIds.assign({"a", "gone", "b", "c"});
        open();
        drag(c.from, c.slot);
        EXPECT_EQ(form.jumpHostIds.value(), c.expected) << c.from << " to " << c.slot;
        QStringList shown = c.expected;
        shown.removeAll(QStringLiteral("gone"));
        EXPECT_EQ(idsOf(hops()), shown);
        delete page;
    }
}

TEST_F(HostJumpPageTest, CloseButtonRemovesItsHopAndTheCountKeepsHostsThatAreGone)
{
    form.jumpHostIds.assign({"a", "gone", "b", "c"});
    open();
    EXPECT_EQ(page->chainColumn()->hopCount()->text(), HostJumpState::hopCountText(4));
    // Hop 1 on screen is b, which sits at index 2 in the form. Removing by the screen index would
    // take out "gone" instead.
    QTest::mouseClick(hops().at(1)->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(form.jumpHostIds.value(), (QStringList{"a", "gone", "c"}));
    EXPECT_EQ(idsOf(hops()), (QStringList{"a", "c"}));
    EXPECT_EQ(page->chainColumn()->hopCount()->text(), HostJumpState::hopCountText(3));
}

TEST_F(HostJumpPageTest, TargetIsTheStoredHostOrAPlaceholderThatIsNeverMeasured)
{
    form.ipAddress = QStringLiteral("192.0.2.7");
    open();
    ChainEntry *placeholder = page->chainColumn()->target();
    // Without an id the form's own address is shown with port 22, and a dash stands where a
    // latency would be.
    EXPECT_EQ(textsOf(placeholder),
              (QStringList{JumpChainColumn::kPlaceholderName, "IP: 192.0.2.7:22", "延迟: -", ChainEntry::kTargetText}));
    EXPECT_EQ(placeholder->closeButton(), nullptr);
    delete page;

    // With the id of a stored host the target takes that host's name and address, not the form's
    // 192.0.2.7. The latency comes in later, so it is awaited.
    form.id.set(QStringLiteral("b"));
    open();
    EXPECT_TRUE(waitUntil([&] { return page->chainColumn()->target()->latencyLabel()->text() == "延迟: 7 ms"; }));
    EXPECT_EQ(textsOf(page->chainColumn()->target()).mid(0, 2), (QStringList{"db", "IP: 10.0.0.2:22"}));
}

TEST_F(HostJumpPageTest, LatencyLinesOfTheChainShowTheReplyInItsColour)
{
    const QColor green = QColor::fromRgba(HopLatency::kGreen);
    const QColor orange = QColor::fromRgba(HopLatency::kOrange);
    const QColor red = QColor::fromRgba(CustomAppTheme::kRed);
    // Replies are cut to whole milliseconds but never shown below 1: 0.3 gives 1 and 60.9 gives
    // 60. The colour follows the whole number: green up to 60, orange from 61 to 150, red from
    // 151. Host d times out whatever reply is set.
    const struct
    {
        const char *hostId;
        const char *replyMs;
        const char *text;
        QColor color;
    } cases[] = {
        {"a", "0.3", "延迟: 1 ms", green},    {"a", "60.9", "延迟: 60 ms", green}, {"a", "61", "延迟: 61 ms", orange},
        {"a", "150", "延迟: 150 ms", orange}, {"a", "151", "延迟: 151 ms", red},   {"d", "1", "延迟: 超时", red},
    };
    for (const auto &c : cases) {
        setReplyMs(QString::fromUtf8(c.replyMs));
        form.jumpHostIds.assign({QString::fromUtf8(c.hostId)});
        // Before the event loop runs, so no reply can have come yet.
        page = new HostJumpPage(form);
        QLabel *latency = hops().at(0)->latencyLabel();
        EXPECT_EQ(latency->text(), "延迟: 检测中...");
        EXPECT_EQ(latency->palette().color(QPalette::WindowText), QColor::fromRgba(CustomAppTheme::kGrey));
        tabs.show(page);
        // The label fetched before the wait is read again after it, so a reply has to update the
        // hop in place and not replace it.
        EXPECT_TRUE(waitUntil([&] { return latency->text() != "延迟: 检测中..."; }));
        EXPECT_EQ(latency->text(), QString::fromUtf8(c.text)) << c.replyMs;
        EXPECT_EQ(latency->palette().color(QPalette::WindowText), c.color) << c.replyMs;
        delete page;
    }
}

} // namespace
