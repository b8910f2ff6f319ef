/*
 * Builds the surroundings the terminal page tests share: the theme controller and session logic in
 * the locator, two stored hosts whose sessions cannot connect, and a window with a borderless
 * layout. Tests open sessions through the logic, put a page or strip into the window and then
 * drive its tabs with synthetic input. The helpers wait after acting, because the widgets follow
 * the state and their animations over later turns of the event loop.
 */
#include "view/term/page/term_page_fixture.h"

#include "core/common/current_term_theme.h"
#include "core/common/locator.h"
#include "core/common/theme_color_controller.h"
#include "view/desktop/home/app_globals.h"
#include "view/desktop/term/page/term_tab.h"
#include "view/desktop/term/page/term_tab_item.h"
#include "view/desktop/term/term_logic.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QTcpServer>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A port that was free a moment ago refuses the connection.
quint16 closedPort()
{
    // Listening without a port number lets the system pick a free one. The server closes it again
    // when it goes out of scope on return.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

std::shared_ptr<HostModel> makeHost(const QString &id, const QString &name)
{
    auto host = std::make_shared<HostModel>();
    host->id = id;
    host->name = name;
    host->username = QStringLiteral("nobody");
    host->ipAddress = QStringLiteral("127.0.0.1");
    host->encoding = QStringLiteral("utf-8");
    return host;
}

} // namespace

TermPageFixture::TermPageFixture()
{
    AppGlobals &globals = AppGlobals::shared();
    Locator::getOrPut<ThemeColorController>(Locator::getOrPut<CurrentTermTheme>(), globals.mainThemeModel,
                                            globals.backGroundOpa);
    m_logic = &Locator::getOrPut<TermLogic>();
    settle();
    deadHost = makeHost(QStringLiteral("dead"), QStringLiteral("dead host"));
    deadHost->port = closedPort();
    storeHost(deadHost);
    serialHost = makeHost(QStringLiteral("serial"), QStringLiteral("serial host"));
    serialHost->hostType = 1;
    serialHost->extraParams = StoreMap{{QStringLiteral("comPort"), QStringLiteral("/nonexistent/ttyOvrant")},
                                       {QStringLiteral("baudRate"), qint64(9600)}};
    storeHost(serialHost);
    window.resize(kWindowWidth, kWindowHeight);
    // Given the window as parent, the layout installs itself there. Without margins the shown
    // widget gets the full 1200 by 800, which the tests use in their sums.
    new QVBoxLayout(&window);
    window.layout()->setContentsMargins(0, 0, 0, 0);
}

TermPageFixture::~TermPageFixture()
{
    // Runs before the members and the base fixture are destroyed, so the sessions close while the
    // store and the window still exist.
    for (int pane : {TermState::kMainPane, TermState::kSplitPane})
        for (const QString &id : state().terms(pane).ids())
            m_logic->closeTerm(id);
    settle();
}

TermState &TermPageFixture::state()
{
    return m_logic->state;
}

QString TermPageFixture::open(const std::shared_ptr<HostModel> &host, int pane)
{
    const QString id = m_logic->createTerm(host, pane)->id;
    settle();
    return id;
}

void TermPageFixture::show(QWidget *widget)
{
    window.layout()->addWidget(widget);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    frames();
}

void TermPageFixture::frames(int milliseconds)
{
    QTest::qWait(milliseconds);
}

bool TermPageFixture::failed(const QString &id)
{
    // Polls, since the refusal arrives through the event loop. Only the main pane is searched: a
    // session of the split pane is not found here.
    return waitFor([&] {
        const std::shared_ptr<TermModel> model = state().mainTerms.find(id);
        return model && model->status.value() == TermStatus::Disconnected;
    });
}

TermTabItem *TermPageFixture::tabOf(const TermTab &strip, const QString &id)
{
    for (TermTabItem *item : strip.items())
        if (item->session()->id == id)
            return item;
    return nullptr;
}

QMenu *TermPageFixture::openMenu(TermTabItem *item)
{
    QTest::mouseClick(item, Qt::RightButton);
    // Null when no popup is open or the popup is not a menu; callers check for that.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

void TermPageFixture::choose(TermTabItem *item, const QString &entry)
{
    QMenu *menu = openMenu(item);
    // Ends this helper only; the calling test goes on with the failure recorded.
    ASSERT_TRUE(menu);
    // Entries are matched by their exact text, and a text the menu lacks triggers nothing.
    for (QAction *action : menu->actions())
        if (action->text() == entry)
            action->trigger();
    menu->close();
    frames();
}

void TermPageFixture::hover(TermTabItem *item)
{
    const QPointF at = item->rect().center();
    // Sent straight to the tab, so the result does not depend on where the real pointer is.
    QEnterEvent enter(at, at, item->mapToGlobal(at));
    QApplication::sendEvent(item, &enter);
    frames(kHoverSettleMs);
}
