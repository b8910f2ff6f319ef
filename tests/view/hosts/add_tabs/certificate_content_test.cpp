/*
 * Drives the certificate tab through real mouse clicks and checks both the records in the
 * service's state and the rows on screen. The fixture starts the service first and then builds the
 * tab in a window. A test opens a dialog from a button, fills its fields and presses confirm or
 * cancel. Pressing also lets pending work settle, so state and rows can be read straight
 * afterwards.
 */
#include "view/desktop/hosts/add_tabs/certificate_content.h"

#include "../hosts_fixture.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/certificate/certificate_state.h"
#include "tab_window.h"
#include "view/look/icon_button.h"
#include "view/desktop/hosts/add_tabs/certificate_dialog.h"
#include "view/desktop/hosts/add_tabs/record_row.h"
#include "view/desktop/hosts/add_tabs/row_list.h"
#include "view/desktop/hosts/add_tabs/tab_title_row.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class CertificateContentTest : public HostsFixture
{
protected:
    CertificateContentTest() : keys(start<CertificateServiceLogic>())
    {
        // Showing the tab puts it in the window's layout, which makes the window its parent and
        // owner. `tab` is just a borrowed pointer and must not outlive `tabs`.
        tab = new CertificateContent;
        tabs.show(tab);
    }

    // Gives null when the click opened no dialog, so callers assert before using the result.
    // Nothing settles in between: the dialog has to be visible by the time the click returns.
    CertificateDialog *open(IconButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        return TabWindow::openDialog<CertificateDialog>();
    }

    // Looks the row up afresh on each call, so a list rebuilt after a store change is not reached
    // through an old pointer. The index must be in range.
    RecordRow *row(int index) const { return qobject_cast<RecordRow *>(tab->list()->rows().at(index)); }

    static void fill(CertificateDialog *dialog, const CertificateContentState::Fields &fields)
    {
        dialog->nameField()->setText(fields.name);
        dialog->keyField()->setPlainText(fields.privateKey);
        dialog->passwordField()->setText(fields.password);
    }

    static void press(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    // Three lines of 64 characters joined by single line breaks.
    static QString keyText(QChar fill)
    {
        // 3 lines of 64 characters plus 2 line breaks make 194, the length the add test expects.
        const QString line(64, fill);
        return QStringList{line, line, line}.join(QLatin1Char('\n'));
    }

    CertificateServiceLogic &keys;
    TabWindow tabs;
    CertificateContent *tab = nullptr;
};

TEST_F(CertificateContentTest, AddedKeyIsStoredAtOnceAndListedWithItsLength)
{
    CertificateDialog *dialog = open(tab->titleRow()->addButton());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->passwordField()->echoMode(), QLineEdit::Password);
    fill(dialog, {QStringLiteral("deploy"), keyText('A'), QString()});
    press(dialog->confirmButton());
    EXPECT_EQ(TabWindow::openDialog<CertificateDialog>(), nullptr);
    ASSERT_EQ(keys.state.certificates.size(), 1);
    const CertificateServiceLogic::Ptr stored = keys.state.certificates.at(0);
    EXPECT_EQ(stored->name, QStringLiteral("deploy"));
    EXPECT_EQ(stored->privateKey, keyText('A'));
    EXPECT_EQ(stored->length, 194);
    // An empty passphrase field is stored as no passphrase at all, not as an empty string.
    EXPECT_EQ(stored->privateKeyPassword, std::nullopt);
    EXPECT_EQ(stored->version, 1);
    ASSERT_EQ(tab->list()->rows().size(), 1);
    QStringList texts;
    for (QLabel *label : row(0)->findChildren<QLabel *>())
        texts.append(label->text());
    EXPECT_EQ(texts, (QStringList{"deploy", "证书长度: 194"}));
}

TEST_F(CertificateContentTest, EditShowsTheKeyAndSavesTheNewTextUnderTheSameId)
{
    CertificateDialog *add = open(tab->titleRow()->addButton());
    ASSERT_NE(add, nullptr);
    fill(add, {QStringLiteral("old"), keyText('A'), QString()});
    press(add->confirmButton());
    // Copied before the edit, so the later comparison proves that saving kept the record's
    // identity.
    const QString id = keys.state.certificates.at(0)->id;

    CertificateDialog *edit = open(row(0)->editButton());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->fields().name, QStringLiteral("old"));
    EXPECT_EQ(edit->fields().privateKey, keyText('A'));
    // A key stored without a passphrase comes back into the dialog as an empty field.
    EXPECT_TRUE(edit->fields().password.isEmpty());
    fill(edit, {QStringLiteral("new"), QStringLiteral("short"), QStringLiteral("phrase")});
    press(edit->confirmButton());
    ASSERT_EQ(keys.state.certificates.size(), 1);
    const CertificateServiceLogic::Ptr saved = keys.state.certificates.at(0);
    EXPECT_EQ(saved->id, id);
    EXPECT_EQ(saved->name, QStringLiteral("new"));
    EXPECT_EQ(saved->length, 5);
    EXPECT_EQ(saved->privateKeyPassword, QStringLiteral("phrase"));
    EXPECT_EQ(saved->version, 2);

    CertificateDialog *cancelled = open(row(0)->editButton());
    ASSERT_NE(cancelled, nullptr);
    EXPECT_EQ(cancelled->fields().password, QStringLiteral("phrase"));
    // The typed name must stay in the dialog: after cancel the state still holds "new".
    fill(cancelled, {QStringLiteral("dropped"), QString(), QString()});
    press(cancelled->cancelButton());
    EXPECT_EQ(keys.state.certificates.at(0)->name, QStringLiteral("new"));
}

TEST_F(CertificateContentTest, DeleteButtonRemovesTheKeyAtOnce)
{
    for (const char *name : {"a", "b"}) {
        CertificateDialog *dialog = open(tab->titleRow()->addButton());
        ASSERT_NE(dialog, nullptr);
        fill(dialog, {QString::fromUtf8(name), QString(), QString()});
        press(dialog->confirmButton());
    }
    ASSERT_EQ(tab->list()->rows().size(), 2);
    // Removing the first key moves this one from index 1 to index 0, so it is recognised by its
    // id.
    const QString kept = keys.state.certificates.at(1)->id;
    QTest::mouseClick(row(0)->deleteButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(keys.state.certificates.size(), 1);
    EXPECT_EQ(keys.state.certificates.at(0)->id, kept);
    EXPECT_EQ(tab->list()->rows().size(), 1);
}

} // namespace
