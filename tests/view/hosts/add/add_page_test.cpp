/*
 * Works the host editor through its widgets and compares what is shown with what the store holds.
 * A test opens a page for a new or stored host, edits fields or switches tabs, saves, and then
 * looks at the repository's host list or at a reopened page. Writes finish later than the click
 * that starts them, so results are waited for before they are read. Tests that loop over cases
 * share one store, and they close the page or delete the host before the next round.
 */
#include "add_page_fixture.h"

#include "core/common/term_encodings.h"
#include "core/common/theme_color_controller.h"
#include "view/desktop/home/app_globals.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/hosts/add/add_menu.h"
#include "view/desktop/hosts/add/add_menu_entry.h"
#include "view/desktop/hosts/add/basic_info_content.h"
#include "view/desktop/hosts/add/choice_chips.h"
#include "view/desktop/hosts/add/hint_combo_box.h"
#include "view/desktop/hosts/add/term_content.h"
#include "view/desktop/hosts/add_tabs/certificate_content.h"
#include "view/desktop/hosts/add_tabs/groups_content.h"
#include "view/desktop/hosts/add_tabs/host_jump_page.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

namespace {

using B = BasicInfoContent;
using AddPageTest = AddPageFixture;

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Visibility is asked relative to the page, so it does not depend on the window being on screen. A
// widget that does not exist counts as hidden, so a check for a hidden field passes whether the
// page hides it or never builds it.
bool shown(AddPage *page, const char *label)
{
    QWidget *widget = page->findChild<QWidget *>(utf8(label));
    return widget && widget->isVisibleTo(page);
}

// An SSH host with login by key that still carries a password. Its group and key ids resolve only
// in tests that store g-1 and key-1 first; elsewhere they point to nothing. Each call builds a new
// object, so changes made to one do not reach another test or case.
HostServiceLogic::Ptr sshHost()
{
    auto host = std::make_shared<HostModel>();
    host->id = QStringLiteral("ssh-1");
    host->name = QStringLiteral("web");
    host->ipAddress = QStringLiteral("10.1.2.3");
    host->port = 2222;
    host->username = QStringLiteral("ops");
    host->password = QStringLiteral("pw");
    host->remark = QStringLiteral("line one\nline two");
    host->order = 7;
    host->connectionType = 1;
    host->certificateId = QStringLiteral("key-1");
    host->groupId = QStringLiteral("g-1");
    host->encoding = QStringLiteral("Big5");
    return host;
}

// A serial host with neither address nor order. Its encoding is one the editor's list does not
// offer, which lets a test check that such a value survives a save. The baud rate is a qint64
// because that is the type the saved parameters are compared with.
HostServiceLogic::Ptr serialHost()
{
    auto host = std::make_shared<HostModel>();
    host->id = QStringLiteral("serial-1");
    host->name = QStringLiteral("console");
    host->hostType = 1;
    host->groupId = QStringLiteral("default");
    host->encoding = QStringLiteral("EBCDIC");
    host->extraParams = StoreMap{{QStringLiteral("comPort"), QStringLiteral("COM3")}, {QStringLiteral("baudRate"), qint64(9600)}};
    return host;
}

} // namespace

TEST_F(AddPageTest, EachOpeningStartsOnAnEmptyFormWithTheDefaults)
{
    AddPage *first = open();
    ASSERT_NE(first, nullptr);
    // This text is given up with the first page; if the form outlived its page, the address would
    // turn up in the second one.
    type(first, B::kAddressLabel, QStringLiteral("10.0.0.1"));
    first->window()->close();
    settle();
    ASSERT_EQ(shownPage(), nullptr);

    AddPage *page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(qobject_cast<BasicInfoContent *>(page->tab()));
    for (const char *label : {B::kNameLabel, B::kOrderLabel, B::kAddressLabel, B::kPortLabel, B::kUserLabel, B::kPasswordLabel,
                              B::kRemarkLabel})
        EXPECT_TRUE(text(page, label).isEmpty()) << label;
    EXPECT_EQ(text(page, B::kHostTypeLabel), utf8(B::kSshText));
    EXPECT_EQ(text(page, B::kGroupLabel), utf8(B::kDefaultGroupText));
    EXPECT_EQ(page->findChild<ChoiceChips *>()->chosen(), 0);
    EXPECT_TRUE(shown(page, B::kPasswordLabel));
    EXPECT_FALSE(shown(page, B::kCertificateLabel));
    EXPECT_FALSE(shown(page, B::kComPortLabel));
    // Default user and port are placeholders only: the fields themselves were found empty above,
    // and the real values are filled in when the host is built.
    EXPECT_EQ(field<QLineEdit>(page, B::kUserLabel)->placeholderText(), QStringLiteral("root"));
    EXPECT_EQ(field<QLineEdit>(page, B::kPortLabel)->placeholderText(), QStringLiteral("22"));
    showTab(page, 1);
    EXPECT_EQ(text(page, TermContent::kEncodingLabel), QStringLiteral("utf-8"));
}

TEST_F(AddPageTest, StoredHostsFillTheFieldsOfTheirType)
{
    // Group and key have to be stored before the page opens, since the host holds only their ids
    // and the form is expected to show their names.
    storeGroup(QStringLiteral("g-1"), QStringLiteral("prod"));
    storeKey(QStringLiteral("key-1"), QStringLiteral("deploy key"));
    const struct
    {
        HostServiceLogic::Ptr host;
        QList<QPair<const char *, QString>> fields;
        QList<const char *> hidden;
    } cases[] = {
        {sshHost(),
         {{B::kHostTypeLabel, utf8(B::kSshText)},
          {B::kGroupLabel, QStringLiteral("prod")},
          {B::kNameLabel, QStringLiteral("web")},
          {B::kOrderLabel, QStringLiteral("7")},
          {B::kAddressLabel, QStringLiteral("10.1.2.3")},
          {B::kPortLabel, QStringLiteral("2222")},
          {B::kUserLabel, QStringLiteral("ops")},
          {B::kCertificateLabel, QStringLiteral("deploy key")},
          {B::kRemarkLabel, QStringLiteral("line one\nline two")}},
         {B::kPasswordLabel, B::kComPortLabel}},
        {serialHost(),
         {{B::kHostTypeLabel, utf8(B::kSerialText)},
          {B::kGroupLabel, utf8(B::kDefaultGroupText)},
          {B::kOrderLabel, QStringLiteral("0")},
          {B::kComPortLabel, QStringLiteral("COM3")},
          {B::kBaudRateLabel, QStringLiteral("9600")}},
         {B::kAddressLabel, B::kUserLabel}},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(wait([&](StoreBox::Done done) { hosts->addHost(c.host, done); }).ok());
        AddPage *page = open(c.host->id);
        ASSERT_NE(page, nullptr);
        for (const auto &[label, expected] : c.fields)
            EXPECT_EQ(text(page, label), expected) << c.host->id.toStdString() << " " << label;
        // The SSH host logs in by key, so its password field is hidden although a password is
        // stored.
        for (const char *label : c.hidden)
            EXPECT_FALSE(shown(page, label)) << c.host->id.toStdString() << " " << label;
        // Connection type 1 has to select the second chip; this is checked for the SSH host only.
        if (c.host->hostType == 0) {
            EXPECT_EQ(page->findChild<ChoiceChips *>()->chosen(), 1);
        }
        page->window()->close();
        // The closed dialog has to be gone before the next round, which looks up its page among
        // the open dialogs.
        settle();
    }
}

TEST_F(AddPageTest, TypedFieldsAndChoicesAreWhatSaveStores)
{
    storeGroup(QStringLiteral("g-1"), QStringLiteral("prod"));
    storeKey(QStringLiteral("key-1"), QStringLiteral("deploy key"));
    AddPage *page = open();
    ASSERT_NE(page, nullptr);
    choose(field<HintComboBox>(page, B::kGroupLabel), QStringLiteral("prod"));
    type(page, B::kNameLabel, QStringLiteral("db"));
    // The order field refuses everything but digits.
    type(page, B::kOrderLabel, QStringLiteral("1x2"));
    type(page, B::kAddressLabel, QStringLiteral("10.9.8.7"));
    type(page, B::kPortLabel, QStringLiteral("2200"));
    type(page, B::kUserLabel, QStringLiteral("admin"));
    type(page, B::kPasswordLabel, QStringLiteral("secret"));
    // Switching to key login hides the password typed just before but does not clear it: the
    // stored host is expected to hold both the password and the key id.
    click(page->findChild<ChoiceChips *>()->chips().at(1));
    EXPECT_FALSE(shown(page, B::kPasswordLabel));
    ASSERT_TRUE(shown(page, B::kCertificateLabel));
    EXPECT_EQ(text(page, B::kCertificateLabel), utf8(B::kCertificateHint));
    choose(field<HintComboBox>(page, B::kCertificateLabel), QStringLiteral("deploy key"));
    type(page, B::kRemarkLabel, QStringLiteral("note"));
    showTab(page, 1);
    // The encoding is chosen on another tab than the rest, so the save has to gather values from
    // both, whichever tab is showing.
    choose(page->findChild<HintComboBox *>(utf8(TermContent::kEncodingLabel)), QStringLiteral("KOI8-U"));
    showTab(page, 0);
    click(page->saveButton());

    // The click only starts the write; the host appears in the list once the store has answered.
    ASSERT_TRUE(waitUntil([&] { return hosts->state.hosts.size() == 1; }));
    const HostServiceLogic::Ptr host = hosts->state.hosts.at(0);
    EXPECT_EQ(host->groupId, QStringLiteral("g-1"));
    EXPECT_EQ(host->name, QStringLiteral("db"));
    EXPECT_EQ(host->order, 12);
    EXPECT_EQ(host->ipAddress, QStringLiteral("10.9.8.7"));
    EXPECT_EQ(host->port, 2200);
    EXPECT_EQ(host->username, QStringLiteral("admin"));
    EXPECT_EQ(host->password, QStringLiteral("secret"));
    EXPECT_EQ(host->connectionType, 1);
    EXPECT_EQ(host->certificateId, QStringLiteral("key-1"));
    EXPECT_EQ(host->remark, QStringLiteral("note"));
    EXPECT_EQ(host->encoding, QStringLiteral("KOI8-U"));
    // The editor closes by itself after a successful save, and without a toast.
    EXPECT_TRUE(waitUntil([] { return shownPage() == nullptr; }));
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join('\n').toStdString();
}

TEST_F(AddPageTest, SerialFieldsAreSavedThroughTheHostTypeChoice)
{
    AddPage *page = open();
    ASSERT_NE(page, nullptr);
    // The port and baud rate fields are shown only after the type is switched, so the choice has
    // to come before typing into them.
    choose(field<HintComboBox>(page, B::kHostTypeLabel), utf8(B::kSerialText));
    EXPECT_FALSE(shown(page, B::kAddressLabel));
    ASSERT_TRUE(shown(page, B::kComPortLabel));
    type(page, B::kComPortLabel, QStringLiteral("COM4"));
    type(page, B::kBaudRateLabel, QStringLiteral("57600"));
    click(page->saveButton());
    ASSERT_TRUE(waitUntil([&] { return hosts->state.hosts.size() == 1; }));
    const HostServiceLogic::Ptr host = hosts->state.hosts.at(0);
    EXPECT_EQ(host->hostType, 1);
    // The port name is stored as text, while the typed baud rate 57600 becomes a number.
    EXPECT_EQ(host->extraParams, (StoreMap{{QStringLiteral("comPort"), QStringLiteral("COM4")}, {QStringLiteral("baudRate"), qint64(57600)}}));
}

TEST_F(AddPageTest, MenuShowsEachTabAndTheSaveButtonsOnlyOnFormTabs)
{
    AddPage *page = open();
    ASSERT_NE(page, nullptr);
    const struct
    {
        int index;
        std::function<bool(QWidget *)> isTab;
        bool buttons;
    } cases[] = {
        {2, [](QWidget *w) { return dynamic_cast<HostJumpPage *>(w) != nullptr; }, true},
        {3, [](QWidget *w) { return dynamic_cast<GroupsContent *>(w) != nullptr; }, false},
        {4, [](QWidget *w) { return dynamic_cast<CertificateContent *>(w) != nullptr; }, false},
        {1, [](QWidget *w) { return qobject_cast<TermContent *>(w) != nullptr; }, true},
        {0, [](QWidget *w) { return qobject_cast<BasicInfoContent *>(w) != nullptr; }, true},
    };
    for (const auto &c : cases) {
        showTab(page, c.index);
        EXPECT_EQ(page->logic().tabIndex.value(), c.index);
        EXPECT_TRUE(c.isTab(page->tab())) << c.index;
        EXPECT_EQ(page->findChildren<QWidget *>().count(page->tab()), 1) << "the previous tab is dropped";
        EXPECT_EQ(page->saveButton()->isVisibleTo(page), c.buttons) << c.index;
        EXPECT_EQ(page->saveAndConnectButton()->isVisibleTo(page), c.buttons) << c.index;
        const QList<AddMenuEntry *> &entries = page->menu()->entries();
        // Every entry is checked, not just the clicked one, so a selection mark left on the former
        // tab is noticed.
        for (int each = 0; each < entries.size(); ++each)
            EXPECT_EQ(entries.at(each)->isSelected(), each == c.index) << c.index << " " << each;
    }
}

TEST_F(AddPageTest, SelectedEntryIsMarkedAsTheThemeSays)
{
    AddPage *page = open();
    ASSERT_NE(page, nullptr);
    AddMenuEntry *selected = page->menu()->entries().at(0);
    Observable<int> &theme = AppGlobals::shared().mainThemeModel;
    // The theme is changed while the page is open, so the same entry has to give new colours
    // without being rebuilt.
    theme.set(ThemeColorController::kLightThemeModel);
    EXPECT_EQ(selected->textColor(), QColor::fromRgba(CustomAppTheme::kPrimary));
    // In the light theme the selected entry is marked by its text colour alone; an invalid colour
    // means that no background is painted.
    EXPECT_FALSE(selected->backgroundColor().isValid());
    theme.set(ThemeColorController::kDarkThemeModel);
    QColor marked = QColor::fromRgba(CustomAppTheme::kPrimary);
    // The dark theme marks the entry with the primary colour as a background at reduced opacity.
    marked.setAlphaF(AddMenuEntry::kSelectedOpacity);
    EXPECT_EQ(selected->backgroundColor(), marked);
    EXPECT_FALSE(page->menu()->entries().at(1)->backgroundColor().isValid());
}

TEST_F(AddPageTest, SwitchingTabsKeepsTheFormAndStoredEncodings)
{
    const struct
    {
        HostServiceLogic::Ptr host;
        QString shown;
    } cases[] = {
        {sshHost(), QStringLiteral("Big5")},
        {serialHost(), utf8(TermContent::kEncodingHint)},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(wait([&](StoreBox::Done done) { hosts->addHost(c.host, done); }).ok());
        AddPage *page = open(c.host->id);
        ASSERT_NE(page, nullptr);
        // Typing adds to the loaded name, so web becomes web-2 and console becomes console-2.
        type(page, B::kNameLabel, QStringLiteral("-2"));
        // Leaving the form and coming back has to show the edited name, so the text must be kept
        // outside the tab's widgets.
        showTab(page, 2);
        showTab(page, 0);
        EXPECT_EQ(text(page, B::kNameLabel), c.host->name + QStringLiteral("-2"));
        click(page->saveButton());
        // The new ending of the name shows that the update has reached the repository, and only
        // then is the encoding worth comparing. The encoding tab was not opened before this save,
        // so the stored value must have passed through the editor unchanged.
        ASSERT_TRUE(waitUntil([&] { return hosts->getHostById(c.host->id)->name.endsWith(QStringLiteral("-2")); }));
        EXPECT_EQ(hosts->getHostById(c.host->id)->encoding, c.host->encoding);

        page = open(c.host->id);
        ASSERT_NE(page, nullptr);
        showTab(page, 1);
        EXPECT_EQ(text(page, TermContent::kEncodingLabel), c.shown);
        // An unknown encoding is not added to the list as an extra entry.
        EXPECT_EQ(page->findChild<HintComboBox *>()->count(), int(TermEncodings::kEntries.size()));
        page->window()->close();
        settle();
    }
}

TEST_F(AddPageTest, DeletedChoicesShowTheirHintsAndAreSavedAgain)
{
    storeGroup(QStringLiteral("g-1"), QStringLiteral("prod"));
    storeKey(QStringLiteral("key-1"), QStringLiteral("deploy key"));
    EXPECT_TRUE(wait([&](StoreBox::Done done) { hosts->addHost(sshHost(), done); }).ok());
    AddPage *page = open(QStringLiteral("ssh-1"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text(page, B::kGroupLabel), QStringLiteral("prod"));
    // Group and key are deleted while another tab is showing, so the form has to look the ids up
    // again when it comes back instead of repeating the names it showed before.
    showTab(page, 3);
    EXPECT_TRUE(wait([&](StoreBox::Done done) { groups->deleteGroup(QStringLiteral("g-1"), done); }).ok());
    EXPECT_TRUE(wait([&](StoreBox::Done done) { keys->deleteCertificate(QStringLiteral("key-1"), done); }).ok());
    showTab(page, 0);
    EXPECT_EQ(text(page, B::kGroupLabel), utf8(B::kGroupHint));
    EXPECT_EQ(text(page, B::kCertificateLabel), utf8(B::kCertificateHint));
    click(page->saveButton());
    // The edit raises the version to 2, so this wait ends only once the save has landed.
    ASSERT_TRUE(waitUntil([&] { return hosts->getHostById(QStringLiteral("ssh-1"))->version == 2; }));
    // The form showed hints, yet the ids are saved as they were: a deleted choice is not replaced
    // unless the user picks another.
    EXPECT_EQ(hosts->getHostById(QStringLiteral("ssh-1"))->groupId, QStringLiteral("g-1"));
    EXPECT_EQ(hosts->getHostById(QStringLiteral("ssh-1"))->certificateId, QStringLiteral("key-1"));
}

TEST_F(AddPageTest, APressWhileSavingStoresNothingMore)
{
    AddPage *page = open();
    ASSERT_NE(page, nullptr);
    type(page, B::kAddressLabel, QStringLiteral("10.0.0.9"));
    click(page->saveButton());
    EXPECT_FALSE(page->saveButton()->isEnabled());
    EXPECT_FALSE(page->saveAndConnectButton()->isEnabled());
    click(page->saveButton());
    click(page->saveAndConnectButton());
    // The two clicks above meet disabled buttons, which Qt ignores. This direct call goes past the
    // buttons and checks that the logic itself refuses a second save while the first is under way.
    page->logic().saveHost(false);
    ASSERT_TRUE(waitUntil([] { return shownPage() == nullptr; }));
    // A second write would have time to land here; with a new host it would show as a second entry
    // in the list.
    settle();
    EXPECT_EQ(hosts->state.hosts.size(), 1);
}

// Escape or a click beside the dialog can delete the editor before its write has answered; the
// write and its backup check still happen.
TEST_F(AddPageTest, ClosingWhileTheWriteIsQueuedDropsTheRest)
{
    setSyncTime(qint64(2));
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        if (editing)
            EXPECT_TRUE(wait([&](StoreBox::Done done) { hosts->addHost(sshHost(), done); }).ok());
        AddPage *page = open(editing ? QStringLiteral("ssh-1") : QString());
        ASSERT_NE(page, nullptr);
        type(page, B::kNameLabel, QStringLiteral("-late"));
        type(page, B::kAddressLabel, QStringLiteral("10.0.0.8"));
        std::optional<bool> reported;
        page->logic().saveHost(true, [&](bool saved) { reported = saved; });
        // No events are processed between the save and this delete, so the editor is gone before
        // the store can answer.
        delete page->window();
        // Read anew in each round, so uploads from earlier rounds do not count.
        const int before = uploads;
        settle();
        ASSERT_EQ(hosts->state.hosts.size(), 1);
        // The new host is named -late and the edited one web-late, so the ending fits both.
        EXPECT_TRUE(hosts->state.hosts.at(0)->name.endsWith(QStringLiteral("-late")));
        // The callback is dropped together with the editor, although the host itself is stored.
        EXPECT_FALSE(reported.has_value());
        EXPECT_EQ(uploads, before + 1);
        // The host is removed so that the next round again finds exactly one.
        EXPECT_TRUE(wait([&](StoreBox::Done done) { hosts->deleteHost(hosts->state.hosts.at(0)->id, done); }).ok());
    }
}

TEST_F(AddPageTest, AStoredPasswordThatCannotBeReadIsSaidUnderItsField)
{
    for (const bool unreadable : {true, false}) {
        SCOPED_TRACE(unreadable);
        HostServiceLogic::Ptr host = sshHost();
        // Password login is needed here, since the password field is hidden when logging in by
        // key.
        host->connectionType = 0;
        if (unreadable) {
            host->password.reset();
            // As the reader leaves a password (stored field 5) it cannot unprotect.
            host->unreadableSecrets[5] = QStringLiteral("ovrant-dp1:opaque");
        }
        EXPECT_TRUE(wait([&](StoreBox::Done done) { hosts->addHost(host, done); }).ok());
        AddPage *page = open(host->id);
        ASSERT_NE(page, nullptr);
        // The notice is found by its own text. Both rounds use the id ssh-1, so the second one,
        // which expects no notice, also relies on the later host taking the place of the earlier
        // one.
        EXPECT_EQ(shown(page, B::kUnreadablePasswordText), unreadable);
        page->window()->close();
        settle();
    }
}
