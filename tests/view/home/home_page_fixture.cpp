/*
 * Puts a HomePage into a real top-level window and gives tests the means to drive it. openPage has
 * to run first, because the terminal helper searches the window it builds. The page's upload and
 * exit callbacks append to `steps`, so that list shows in which order quitting did its work.
 */
#include "view/home/home_page_fixture.h"

#include "core/common/locator.h"
#include "core/logic/repository/repository_store.h"
#include "core/model/host_model.h"
#include "core/session/session_services.h"
#include "core/storage/store_helper.h"
#include "view/desktop/home/home_page.h"
#include "view/desktop/index/index_logic.h"
#include "view/desktop/term/page/term_page.h"
#include "view/desktop/term/page/term_pane.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/widget/term_widget.h"
#include "view/terminal/terminal_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace home_page_test {

HomePageFixture::HomePageFixture() = default;

HomePageFixture::~HomePageFixture()
{
    // Members die in reverse order, so `upload` and `steps` would go before `window`. Resetting it
    // here destroys the page while its callbacks can still reach both.
    window.reset();
    settle();
}

void HomePageFixture::openPage()
{
    // A repeated call replaces the window and deletes the old page with it. Without a frame the
    // page fills all of kWidth x kHeight.
    window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    page = new HomePage(
        window.get(), actions,
        [this](std::function<void(Status)> done) {
            steps.append(QStringLiteral("upload"));
            if (upload)
                upload(std::move(done));
        },
        [this] { steps.append(QStringLiteral("exit")); });
    layout->addWidget(page);
    window->resize(kWidth, kHeight);
    window->show();
    awaitNotice();
}

QWidget *HomePageFixture::terminalOfASession()
{
    Locator::put<SessionServices>(m_keys.filePath(QStringLiteral("known_hosts")));
    // This version's what's-new pages were read before: the first terminal view shows none.
    bool dismissed = false;
    RepositoryStore::helper().put([&dismissed](Status) { dismissed = true; });
    EXPECT_TRUE(waitUntil([&dismissed] { return dismissed; }));
    Locator::get<IndexLogic>().navigate(QStringLiteral("/term"));
    // Listening without a port number lets the system pick a free one. Closing the probe before
    // the session is created leaves nobody listening there.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    auto host = std::make_shared<HostModel>();
    host->id = QStringLiteral("dead");
    host->name = QStringLiteral("dead host");
    host->username = QStringLiteral("nobody");
    host->ipAddress = QStringLiteral("127.0.0.1");
    host->port = probe.serverPort();
    probe.close();
    Locator::get<TermLogic>().createTerm(host, TermState::kMainPane);
    settle();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto *terminal = qobject_cast<TermWidget *>(window->findChild<TermPage *>()->mainPane()->body());
    return terminal ? terminal->terminalView() : nullptr;
}

void HomePageFixture::sendMouse(QWidget *to, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // Qt reports no causing button for a move; the buttons held down travel in `buttons`.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(to->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

} // namespace home_page_test
