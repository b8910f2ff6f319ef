/*
 * Tests the editor's logic without its widgets, by filling the form state directly and saving. The
 * fixture replaces the close callback with one that notes an event and collects toasts, so a test
 * can see both the result of a save and the order of what followed. Most tests then read the host
 * back from the repository; the parsing test looks at the built host without storing it.
 */
#include "view/desktop/hosts/add_logic.h"

#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/logic/group/group_service_logic.h"
#include "hosts_fixture.h"
#include "view/desktop/hosts/hosts_logic.h"

#include "platform/data_protection.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {

class AddLogicTest : public HostsFixture
{
protected:
    AddLogicTest()
    {
        Toast::setHandler([this](const QString &title, const QString &message, Toast::Kind kind, int) {
            // Every toast in these tests has to be an error, so a message of another kind fails
            // the test that caused it.
            EXPECT_EQ(kind, Toast::Kind::Error);
            toasts.append(title + QLatin1Char('/') + message);
        });
    }
    ~AddLogicTest() override { Toast::setHandler({}); }

    AddLogic &startEditor() { return hook(Locator::put<AddLogic>()); }

    AddLogic &hook(AddLogic &logic)
    {
        logic.close = [this] { events.append(QStringLiteral("closed")); };
        return logic;
    }

    // Runs the event loop until the save has reported, which a refused form does as well. A save
    // that never reports also comes back as false, so tests that expect a refusal check the toast
    // too.
    bool save(AddLogic &logic, bool connect = false)
    {
        std::optional<bool> saved;
        logic.saveHost(connect, [&](bool ok) { saved = ok; });
        waitUntil([&] { return saved.has_value(); });
        return saved.value_or(false);
    }

    // The one stored host after a save.
    HostServiceLogic::Ptr onlyHost() const
    {
        // Another count than one fails the test and gives null, so callers check the pointer
        // before using it.
        EXPECT_EQ(hosts->state.hosts.size(), 1);
        return hosts->state.hosts.size() == 1 ? hosts->state.hosts.at(0) : nullptr;
    }

    QStringList toasts;
    QStringList events;
};

TEST_F(AddLogicTest, IncompleteFormsShowTheirCheckAndStoreNothing)
{
    const struct
    {
        const char *name;
        std::function<void(AddState &)> fill;
        const char *text;
    } cases[] = {
        {"no address", [](AddState &f) { f.ipAddress = QStringLiteral("   "); }, "请输入IP地址"},
        {"key auth without key",
         [](AddState &f) {
             f.ipAddress = QStringLiteral("10.0.0.9");
             f.connectionType.set(1);
         },
         "请选择您的证书"},
        {"port that would wrap",
         [](AddState &f) {
             f.ipAddress = QStringLiteral("10.0.0.9");
             // Cut to 16 bits, 70000 would become 70000 - 65536 = 4464, another valid port.
             f.port = QStringLiteral("70000");
         },
         "端口号必须是 1 到 65535 之间的整数"},
        {"serial without baud rate",
         [](AddState &f) {
             f.hostType.set(1);
             f.comPort = QStringLiteral("COM3");
         },
         "请输入串口号和波特率"},
        {"serial without port name",
         [](AddState &f) {
             f.hostType.set(1);
             f.baudRate = QStringLiteral("9600");
         },
         "请输入串口号和波特率"},
    };
    for (const auto &c : cases) {
        toasts.clear();
        // A new editor for each case, so fields filled by one row cannot complete the form of the
        // next.
        AddLogic logic;
        hook(logic);
        c.fill(logic.state());
        EXPECT_FALSE(save(logic)) << c.name;
        // Comparing the whole list also proves that only one message was shown.
        EXPECT_EQ(toasts, QStringList(QStringLiteral("参数校验异常/") + QString::fromUtf8(c.text))) << c.name;
        EXPECT_TRUE(hosts->state.hosts.value().isEmpty()) << c.name;
        EXPECT_TRUE(events.isEmpty()) << c.name;
    }
}

TEST_F(AddLogicTest, NewSshHostWithOnlyAnAddressGetsTheDefaults)
{
    AddLogic &logic = startEditor();
    AddState &form = logic.state();
    // The spaces show which fields are trimmed: address and password are, while the remark is kept
    // exactly as typed.
    form.ipAddress = QStringLiteral("  10.0.0.5 ");
    form.password = QStringLiteral(" secret ");
    form.remark = QStringLiteral(" as typed ");
    ASSERT_TRUE(save(logic));
    const HostServiceLogic::Ptr host = onlyHost();
    ASSERT_TRUE(host);
    EXPECT_FALSE(host->id.isEmpty());
    EXPECT_EQ(host->ipAddress, QStringLiteral("10.0.0.5"));
    // A host without a name takes its trimmed address as the name.
    EXPECT_EQ(host->name, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(host->username, QStringLiteral("root"));
    EXPECT_EQ(host->password, QStringLiteral("secret"));
    EXPECT_EQ(host->remark, QStringLiteral(" as typed "));
    EXPECT_EQ(host->port, 22);
    EXPECT_EQ(host->connectionType, 0);
    EXPECT_EQ(host->encoding, QStringLiteral("utf-8"));
    EXPECT_EQ(host->groupId, QStringLiteral("default"));
    EXPECT_EQ(host->version, 1);
    EXPECT_EQ(host->syncStatus, 0);
    // An empty order stays unset rather than becoming 0.
    EXPECT_FALSE(host->order.has_value());
    EXPECT_EQ(host->jumpHostIds, QStringList());
    EXPECT_EQ(host->extraParams, StoreMap());
    // A new host is backed up by the repository itself, not by the editor.
    EXPECT_EQ(events, QStringList(QStringLiteral("closed")));
}

// A port that would wrap to another when connecting is refused, not stored.
TEST_F(AddLogicTest, PortAndOrderTextsParseAsWholeNumbers)
{
    const struct
    {
        const char *port;
        const char *order;
        std::optional<qint64> expectedPort;
        // An empty expected port means that the form has to be refused. Text that is no number,
        // such as abc, falls back to 22, but a number outside 1 to 65535 is an error. The twenty
        // digits do not even fit a qint64 and still have to count as a number out of range, not as
        // text. An order that is no number is left unset, while a negative one is kept.
        std::optional<qint64> expectedOrder;
    } cases[] = {
        {"abc", "", 22, std::nullopt},
        {"65535", "-1", 65535, -1},
        {" 2222 ", "x", 2222, std::nullopt},
        {"", "5", 22, 5},
        {"1", "", 1, std::nullopt},
        {"70000", "", std::nullopt, std::nullopt},
        {"65536", "", std::nullopt, std::nullopt},
        {"0", "", std::nullopt, std::nullopt},
        {"-1", "", std::nullopt, std::nullopt},
        {"99999999999999999999", "", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        AddLogic logic;
        // With an address in place, the port is the only thing left that can be refused.
        logic.state().ipAddress = QStringLiteral("h");
        logic.state().port = QString::fromUtf8(c.port);
        logic.state().order = QString::fromUtf8(c.order);
        const Result<AddLogic::Ptr> built = logic.buildHost();
        if (!c.expectedPort) {
            ASSERT_FALSE(built.ok()) << c.port;
            EXPECT_EQ(built.error(), QStringLiteral("端口号必须是 1 到 65535 之间的整数"));
            continue;
        }
        ASSERT_TRUE(built.ok()) << c.port;
        EXPECT_EQ(built.value()->port, c.expectedPort) << c.port;
        EXPECT_EQ(built.value()->order, c.expectedOrder) << c.order;
    }
}

TEST_F(AddLogicTest, SerialHostKeepsItsParametersAndNoSshDefaults)
{
    AddLogic &logic = startEditor();
    AddState &form = logic.state();
    form.hostType.set(1);
    form.comPort = QStringLiteral(" COM3 ");
    // A baud rate that is no number passes the check for missing input and becomes 115200; only an
    // empty one is refused.
    form.baudRate = QStringLiteral("abc");
    form.jumpHostIds.append(QStringLiteral("hop"));
    ASSERT_TRUE(save(logic));
    const HostServiceLogic::Ptr host = onlyHost();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->hostType, 1);
    EXPECT_EQ(host->extraParams, StoreMap({{QStringLiteral("comPort"), QStringLiteral("COM3")},
                                           {QStringLiteral("baudRate"), qint64(115200)}}));
    EXPECT_EQ(host->port, 22);
    // The name is otherwise taken from the address, which a serial host does not have, so it stays
    // empty.
    EXPECT_TRUE(host->name.isEmpty());
    EXPECT_TRUE(host->username.isEmpty());
    EXPECT_EQ(host->jumpHostIds, QStringList(QStringLiteral("hop")));
}

TEST_F(AddLogicTest, SaveAndConnectStoresThenConnectsThenCloses)
{
    HostsLogic::Hooks hooks;
    // The name is noted only if the host can already be found, so the entry "connect box" proves
    // both that it was stored first and that its name was trimmed. A connect that came too early
    // would leave the name out.
    hooks.connect = [this](HostsLogic::Ptr host) {
        // The session is only opened for a host that is stored already.
        events.append(QStringLiteral("connect ") + (hosts->getHostById(host->id) ? host->name : QString()));
    };
    // The hooks have to be in place before the save, which reaches the connect step through them.
    Locator::put<HostsLogic>(std::move(hooks));
    AddLogic &logic = startEditor();
    logic.state().ipAddress = QStringLiteral("10.0.0.6");
    logic.state().name = QStringLiteral(" box ");
    ASSERT_TRUE(save(logic, true));
    EXPECT_EQ(events, QStringList({"connect box", "closed"}));
}

TEST_F(AddLogicTest, EditingLoadsTheStoredHostAndSavesAnUpdate)
{
    setSyncTime(qint64(2));
    start<GroupServiceLogic>();
    // No such group is stored, so the form is expected to fall back to the default group, and the
    // save then writes that one.
    auto serial = storeHost(QStringLiteral("s1"), QStringLiteral("console"), QStringLiteral("deleted-group"));
    serial->hostType = 1;
    serial->encoding = QStringLiteral("Big5");
    serial->username = QStringLiteral("ignored");
    // The baud rate is left out on purpose; the form has to fill in 115200.
    serial->extraParams = StoreMap{{QStringLiteral("comPort"), QStringLiteral("COM7")}};
    serial->jumpHostIds = QStringList({"j1", "j2"});
    ASSERT_TRUE(wait([&](StoreBox::Done done) { hosts->updateHost(serial, done); }).ok());
    // Taken after the setup's own update, so the later comparison counts only the editor's save.
    const qint64 storedVersion = hosts->getHostById(QStringLiteral("s1"))->version;

    AddLogic &logic = startEditor();
    // The id has to be set first, because edit loads the host it names.
    logic.state().id.set(QStringLiteral("s1"));
    logic.edit();
    const AddState &form = logic.state();
    EXPECT_EQ(form.name, QStringLiteral("console"));
    EXPECT_EQ(form.order, QStringLiteral("0"));
    EXPECT_EQ(form.groupId.value(), QStringLiteral("default"));
    EXPECT_EQ(form.comPort, QStringLiteral("COM7"));
    EXPECT_EQ(form.baudRate, QStringLiteral("115200"));
    // The stored user name is not loaded for a serial host, and the save therefore clears it.
    EXPECT_TRUE(form.username.isEmpty());
    EXPECT_EQ(form.jumpHostIds.value(), QStringList({"j1", "j2"}));

    const int uploadsBefore = uploads;
    ASSERT_TRUE(save(logic));
    const HostServiceLogic::Ptr saved = hosts->getHostById(QStringLiteral("s1"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(hosts->state.hosts.size(), 1);
    EXPECT_EQ(saved->version, storedVersion + 1);
    // The encoding was not touched in the form and has to come through the edit unchanged.
    EXPECT_EQ(saved->encoding, QStringLiteral("Big5"));
    EXPECT_EQ(saved->groupId, QStringLiteral("default"));
    EXPECT_EQ(saved->order, 0);
    EXPECT_TRUE(saved->username.isEmpty());
    // The backup check runs after the save has reported, so the count is read only once the queue
    // is empty.
    settle();
    EXPECT_EQ(uploads, uploadsBefore + 1) << "an edit starts the backup check";
    EXPECT_EQ(events, QStringList({"closed"}));
}

// A password protected under another key (a lost or replaced key file) reads as empty; saving the
// host without typing a new one must store it back as it was, or it is gone for good.
TEST_F(AddLogicTest, SavingWithoutANewPasswordKeepsOneThatCannotBeRead)
{
    QTemporaryDir otherKey;
    // Protected with the key of another directory, so the store's own key cannot open it.
    const QString opaque = DataProtection(otherKey.path()).protect(QStringLiteral("old-pw")).value();
    // Starts the repository again so that the host is read from disk and not from memory. The old
    // repository is gone after the restart, so the fixture's pointer has to be renewed before
    // anything uses it.
    const auto reopen = [this] {
        restart();
        hosts = &start<HostServiceLogic>();
        return hosts->getHostById(QStringLiteral("h1"));
    };
    for (const char *typed : {"", "new-pw"}) {
        SCOPED_TRACE(typed);
        auto host = std::make_shared<HostModel>();
        host->id = QStringLiteral("h1");
        host->name = QStringLiteral("web");
        host->ipAddress = QStringLiteral("10.0.0.1");
        // As the reader leaves a password (stored field 5) it cannot unprotect.
        host->unreadableSecrets[5] = opaque;
        ASSERT_TRUE(wait([&](StoreBox::Done done) { hosts->addHost(host, done); }).ok());
        const HostServiceLogic::Ptr read = reopen();
        ASSERT_TRUE(read);
        // Shows that the unreadable text survived the way to disk and back; otherwise the rest of
        // the round would prove nothing.
        ASSERT_FALSE(read->unreadableSecrets.empty());
        EXPECT_EQ(read->password.value_or(QString()), QString());

        AddLogic &logic = startEditor();
        logic.state().id.set(QStringLiteral("h1"));
        logic.edit();
        EXPECT_TRUE(logic.storedPasswordUnreadable());
        // The first round leaves the password empty, as a user who changes only the remark would;
        // the second types a new one.
        logic.state().password = QString::fromUtf8(typed);
        logic.state().remark = QStringLiteral("edited");
        ASSERT_TRUE(save(logic));

        const HostServiceLogic::Ptr saved = reopen();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->remark, QStringLiteral("edited"));
        // An empty string starts with its terminator, so this is true only in the round with a
        // typed password. There the new password replaces the unreadable text, while in the other
        // round that text has to be back unchanged.
        if (*typed) {
            EXPECT_EQ(saved->password, QStringLiteral("new-pw"));
            EXPECT_TRUE(saved->unreadableSecrets.empty());
        } else {
            ASSERT_EQ(saved->unreadableSecrets.size(), 1u);
            EXPECT_EQ(saved->unreadableSecrets.begin()->second, opaque);
        }
        // Both rounds use the id h1, so the host is removed before the next one adds it again.
        ASSERT_TRUE(wait([&](StoreBox::Done done) { hosts->deleteHost(QStringLiteral("h1"), done); }).ok());
    }
}

} // namespace
