/*
 * Follows a private key from a generated file through the certificate tab into the store, then
 * logs a host in with it on an SSH server that the fixture runs. The key has to be stored first,
 * because the host record refers to it by id.
 */
#include "view/desktop/hosts/add_tabs/certificate_content.h"

#include "../../../core/session/session_fixture.h"
#include "../../../core/ssh/ssh_test_context.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/certificate/certificate_state.h"
#include "support/command_runner.h"
#include "tab_window.h"
#include "view/look/icon_button.h"
#include "view/desktop/hosts/add_tabs/certificate_dialog.h"
#include "view/desktop/hosts/add_tabs/tab_title_row.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPassphrase = QStringLiteral("open sesame");

class CertificateLoginTest : public SessionFixture
{
protected:
    // A fatal failure here makes the test framework skip the test body, so no login is tried
    // without a server.
    void SetUp() override { ASSERT_TRUE(sshd.start().ok()); }

    // A fresh passphrase-protected key that the server lets in as the login user; its private text.
    QString authorizedKey()
    {
        // The folder is new for each test, so ssh-keygen finds no file here and does not stop to
        // ask about overwriting. It writes the public half beside it, as `pasted.pub`.
        const QString path = folder.filePath(QStringLiteral("pasted"));
        const Result<QByteArray> made = CommandRunner::run(
            QStringLiteral("/usr/bin/ssh-keygen"),
            {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"), kPassphrase, QStringLiteral("-f"), path});
        // Fatal assertions need a void function, so this one can only record a failure and go on.
        EXPECT_TRUE(made.ok());
        EXPECT_TRUE(sshd.authorizeKey(SshTestContext::loginUser(), SshTestContext::readFile(path + ".pub").toUtf8()).ok());
        return SshTestContext::readFile(path);
    }

    SshdFixture sshd;
    QTemporaryDir folder;
    TabWindow tabs;
};

TEST_F(CertificateLoginTest, KeyAddedThroughTheTabLogsAHostIn)
{
    auto *tab = new CertificateContent;
    tabs.show(tab);
    QTest::mouseClick(tab->titleRow()->addButton(), Qt::LeftButton);
    CertificateDialog *dialog = TabWindow::openDialog<CertificateDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->nameField()->setText(QStringLiteral("pasted"));
    dialog->keyField()->setPlainText(authorizedKey());
    // Must be the passphrase given to ssh-keygen, or the stored key could not be decrypted at
    // login.
    dialog->passwordField()->setText(kPassphrase);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    settle();
    CertificateServiceLogic &keys = Locator::get<CertificateServiceLogic>();
    ASSERT_EQ(keys.state.certificates.size(), 1);

    auto host = std::make_shared<HostModel>();
    host->id = QStringLiteral("keyed");
    host->name = host->id;
    host->ipAddress = SshdFixture::host();
    host->port = sshd.port();
    host->username = SshTestContext::loginUser();
    host->encoding = QStringLiteral("utf-8");
    host->connectionType = 1;
    host->certificateId = keys.state.certificates.at(0)->id;
    TermModel &model = openSession(storeHost(host));
    model.reConnect(*this);
    // If the login fails, the printed lines are joined into the failure message.
    EXPECT_TRUE(connects()) << printed().join('\n').toStdString();
}

} // namespace
