/*
 * Checks which replies replace the notice held in the menu's state, with a fake service answering
 * instead of the network. The first load brings the fake's own notice; the same MenuLogic then
 * goes through a series of replies, so what a row expects depends on the rows before it.
 */
#include "view/desktop/menu/menu_logic.h"

#include "core/common/locator.h"
#include "view/home/app_online_fixture.h"

using namespace online_test;

namespace {

class NoticeTest : public AppOnlineFixture
{
protected:
    std::optional<QJsonObject> loadNotice(MenuLogic &menu)
    {
        waitFor<bool>([&](auto done) { menu.loadNotice([done] { done(true); }); });
        return menu.state().notice.value();
    }
};

TEST_F(NoticeTest, KeepsTheLatestNoticeUntilAGoodReplyBringsAnother)
{
    MenuLogic &menu = Locator::get<MenuLogic>();
    EXPECT_EQ(loadNotice(menu), m_fake.content().notice);

    // A refusal and a 500 leave the first notice in place. A good reply without data is an answer
    // too, so the last row clears the notice with id 8 loaded just before it.
    const struct
    {
        const char *name;
        FakeOnlineReply reply;
        std::optional<QJsonObject> notice;
    } cases[] = {
        {"refused", FakeOnlineReply::refused("no"), m_fake.content().notice},
        {"no reply", FakeOnlineReply::status(500), m_fake.content().notice},
        {"another notice", FakeOnlineReply::ok(QJsonObject{{"id", 8}, {"title", "t"}, {"content", "c"}}),
         QJsonObject{{"id", 8}, {"title", "t"}, {"content", "c"}}},
        {"no data", FakeOnlineReply::ok(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_fake.route("GET", "/notice/new", [&](const auto &) { return c.reply; });
        EXPECT_EQ(loadNotice(menu), c.notice);
    }
}

}
