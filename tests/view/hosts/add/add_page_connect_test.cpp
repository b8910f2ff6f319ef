/*
 * Takes a new host from the editor form to a live SSH session against a local server. The fixture
 * starts the server, stores a seed host with its key and puts the terminal logic in place. The
 * test then fills the form by keyboard and mouse, saves with connect, and follows the session
 * through the state of that logic.
 */
#include "../../../core/session/session_fixture.h"
#include "../../../core/ssh/ssh_test_context.h"
#include "../add_tabs/tab_window.h"
#include "core/logic/host/host_service_logic.h"
#include "view/desktop/hosts/add/add_page.h"
#include "view/desktop/hosts/add/basic_info_content.h"
#include "view/desktop/hosts/add/choice_chips.h"
#include "view/desktop/hosts/add/hint_combo_box.h"
#include "view/desktop/menu/menu_logic.h"
#include "view/desktop/term/term_logic.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using B = BasicInfoContent;

class AddPageConnectTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sshd.start().ok());
        // Stores the private key the new host logs in with.
        storeHost(sshd, QStringLiteral("seed"));
        Locator::put<MenuLogic>();
        logic = &Locator::put<TermLogic>();
        tabs.show(new QLabel(QStringLiteral("hosts")));
        settle();
    }

    void TearDown() override
    {
        // Sessions opened by a test are closed while the server and the window, both members of
        // the fixture, still exist.
        for (const QString &id : logic->state.mainTerms.ids())
            logic->closeTerm(id);
        settle();
    }

    static void type(AddPage *page, const char *label, const QString &text)
    {
        QTest::keyClicks(page->findChild<QLineEdit *>(QString::fromUtf8(label)), text);
    }

    SshdFixture sshd;
    TabWindow tabs;
    TermLogic *logic = nullptr;
};

TEST_F(AddPageConnectTest, SaveAndConnectEndsInAConnectedSessionOfTheNewHost)
{
    AddPage::showDialog(QString());
    AddPage *page = TabWindow::openDialog<AddPage>();
    ASSERT_NE(page, nullptr);
    type(page, B::kNameLabel, QStringLiteral("fresh"));
    type(page, B::kAddressLabel, SshdFixture::host());
    type(page, B::kPortLabel, QString::number(sshd.port()));
    type(page, B::kUserLabel, SshTestContext::loginUser());
    // The second chip switches the login to a key, which the certificate box below needs.
    QTest::mouseClick(page->findChild<ChoiceChips *>()->chips().at(1), Qt::LeftButton);
    auto *keys = page->findChild<HintComboBox *>(QString::fromUtf8(B::kCertificateLabel));
    ASSERT_NE(keys, nullptr);
    const int key = keys->findData(QStringLiteral("key-seed"));
    ASSERT_GE(key, 0);
    keys->setCurrentIndex(key);
    // Qt sends activated only for a choice made by the user, so setting the index in code has to
    // be followed by the signal.
    emit keys->activated(key);
    QTest::mouseClick(page->saveAndConnectButton(), Qt::LeftButton);

    // The click returns before the session exists, so its id can be read only after this wait.
    ASSERT_TRUE(waitFor([&] { return logic->state.mainTerms.ids().size() == 1; }));
    const TermMap::Ptr session = logic->state.mainTerms.find(logic->state.mainTerms.ids().at(0));
    ASSERT_TRUE(session);
    EXPECT_EQ(session->host->name, QStringLiteral("fresh"));
    EXPECT_TRUE(Locator::get<HostServiceLogic>().getHostById(session->host->id));
    // The shell and the connected status come later than the session entry; the server log is
    // printed if they do not.
    EXPECT_TRUE(waitFor([&] { return session->hasShell && session->status.value() == TermStatus::Connected; }))
        << sshd.log().toStdString();
    EXPECT_EQ(TabWindow::openDialog<AddPage>(), nullptr);
}

} // namespace
