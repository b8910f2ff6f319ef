/*
 * Opens the host editor in a window and gives tests short ways to read, type, choose and click in
 * it. Fields are looked up by their label text, which serves as the object name, and widget type
 * decides how a value is read or entered. The constructor starts the group and key repositories
 * before a page can be opened, and the destructor closes a page left open.
 */
#include "add_page_fixture.h"

#include "core/common/toast.h"
#include "view/desktop/hosts/add/add_menu.h"
#include "view/desktop/hosts/add/add_menu_entry.h"
#include "view/desktop/hosts/add/hint_combo_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

AddPageFixture::AddPageFixture()
{
    // The handler holds this fixture, so the destructor has to take it out again.
    Toast::setHandler([this](const QString &title, const QString &message, Toast::Kind, int) {
        toasts.append(title + QLatin1Char('/') + message);
    });
    groups = &start<GroupServiceLogic>();
    keys = &start<CertificateServiceLogic>();
    tabs.show(new QLabel(QStringLiteral("hosts")));
}

AddPageFixture::~AddPageFixture()
{
    if (AddPage *page = shownPage())
        page->window()->close();
    // Work still queued by the closed page runs here, while the toast list and its handler are
    // still in place.
    settle();
    Toast::setHandler({});
}

AddPage *AddPageFixture::open(const QString &hostId)
{
    AddPage::showDialog(hostId);
    return shownPage();
}

AddPage *AddPageFixture::shownPage()
{
    return TabWindow::openDialog<AddPage>();
}

QString AddPageFixture::text(AddPage *page, const char *label)
{
    if (auto *edit = field<QLineEdit>(page, label))
        return edit->text();
    if (auto *edit = field<QPlainTextEdit>(page, label))
        return edit->toPlainText();
    // With nothing chosen the box shows its placeholder, so a test can compare the hint just like
    // a chosen entry.
    if (auto *box = field<QComboBox>(page, label))
        return box->currentIndex() < 0 ? box->placeholderText() : box->currentText();
    ADD_FAILURE() << "no field " << label;
    return {};
}

void AddPageFixture::type(AddPage *page, const char *label, const QString &text)
{
    QWidget *edit = field<QLineEdit>(page, label);
    if (!edit)
        edit = field<QPlainTextEdit>(page, label);
    ASSERT_NE(edit, nullptr) << label;
    QTest::keyClicks(edit, text);
}

void AddPageFixture::choose(HintComboBox *box, const QString &text)
{
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    // Setting the index in code does not send activated, which Qt keeps for user choices, so it is
    // sent by hand.
    emit box->activated(index);
}

void AddPageFixture::click(QAbstractButton *button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

void AddPageFixture::showTab(AddPage *page, int index)
{
    click(page->menu()->entries().at(index));
}

std::shared_ptr<CertificateModel> AddPageFixture::storeKey(const QString &id, const QString &name)
{
    auto key = std::make_shared<CertificateModel>();
    key->id = id;
    key->name = name;
    key->privateKey = QStringLiteral("key text");
    key->length = key->privateKey.size();
    EXPECT_TRUE(wait([&](StoreBox::Done done) { keys->addCertificate(key, done); }).ok());
    return key;
}
