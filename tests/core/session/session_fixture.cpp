/*
 * Sets up the services a session needs, stores hosts with their keys, and opens sessions whose
 * output and status changes are recorded. A test usually stores a host, opens a session, calls
 * reConnect() on it and then waits with settles() or connects(). The waits and the accessors
 * without a model argument look at the session opened last.
 */
#include "session_fixture.h"

#include "../ssh/ssh_test_context.h"
#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/session/session_services.h"
#include "core/ssh/ssh_connection.h"

#include <QTest>

namespace {

constexpr int kColumns = 120;
constexpr int kRows = 30;
constexpr int kScrollback = 1000;

class AcceptingAsker : public HostKeyAsker
{
public:
    // Answers within the call, so a connection never waits for a user.
    void ask(const HostKeyQuestion &, Answer answer) override { answer(true); }
};

} // namespace

SessionFixture::SessionFixture()
{
    start<ConfigServiceLogic>();
    start<HostServiceLogic>();
    start<CertificateServiceLogic>();
    start<ForwardServiceLogic>();
    // The known hosts file lies under m_keys, so accepted keys stay out of the user's own file.
    SessionServices &services =
        Locator::put<SessionServices>(SshConnection::knownHostsPathIn(m_keys.filePath(QStringLiteral("Ovrant"))));
    services.hostKeyAsker = std::make_shared<AcceptingAsker>();
}

SessionFixture::~SessionFixture()
{
    // Members are destroyed in reverse order, which would remove m_keys before the sessions;
    // clearing here ends them while the folder and services still exist.
    m_sessions.clear();
}

std::shared_ptr<HostModel> SessionFixture::storeHost(const SshdFixture &sshd, const QString &id)
{
    auto key = std::make_shared<CertificateModel>();
    key->id = QStringLiteral("key-") + id;
    key->name = key->id;
    key->privateKey = SshTestContext::readFile(sshd.clientKeyPath());
    key->length = key->privateKey.size();
    // Waits until the key is stored before a host refers to it.
    EXPECT_TRUE(wait([&](auto done) { Locator::get<CertificateServiceLogic>().addCertificate(key, done); }).ok());
    auto host = std::make_shared<HostModel>();
    host->id = id;
    host->name = QStringLiteral("host ") + id;
    host->ipAddress = SshdFixture::host();
    host->port = sshd.port();
    host->username = SshTestContext::loginUser();
    host->encoding = QStringLiteral("utf-8");
    host->certificateId = key->id;
    return storeHost(host);
}

std::shared_ptr<HostModel> SessionFixture::storeHost(std::shared_ptr<HostModel> host)
{
    EXPECT_TRUE(wait([&](auto done) { Locator::get<HostServiceLogic>().addHost(host, done); }).ok());
    return host;
}

TermModel &SessionFixture::openSession(std::shared_ptr<HostModel> host)
{
    // The lambdas below keep this reference, which stays valid because a std::list does not move
    // its elements as it grows.
    Session &added = m_sessions.emplace_back();
    // Copied first, since host is moved from in the same call that takes the id.
    const QString id = host->id;
    added.model = std::make_unique<TermModel>(std::make_unique<TerminalEmulator>(kColumns, kRows, kScrollback),
                                              std::move(host), id, nullptr);
    TermModel *model = added.model.get();
    QObject::connect(model, &TermModel::printed, model, [&added](const QString &text) { added.printed.append(text); });
    QObject::connect(&model->status, &ObservableBase::changed, model,
                     [&added, model] { added.statuses.append(model->status.value()); });
    return *model;
}

bool SessionFixture::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool SessionFixture::settles()
{
    // The attempt starts after the settings read; it has settled once it left the connecting state.
    const QList<TermStatus> &seen = statuses();
    // On a reconnect the last status may still be Connected from before, so the list must also
    // grow: from two entries, a third of Connecting keeps waiting and a fourth of Connected ends
    // it.
    const qsizetype before = seen.size();
    return waitFor([&] { return seen.size() > before && seen.last() != TermStatus::Connecting; });
}

bool SessionFixture::connects()
{
    return settles() && session().status.value() == TermStatus::Connected;
}

bool SessionFixture::typeAndSee(TermModel &model, const QString &typed, const QString &shown)
{
    model.terminal.textInput(typed);
    // Searches the whole buffer, including the echo of the typed text, so shown must not occur in
    // typed: echo one-'shell' with one-shell works.
    return waitFor([&] { return model.terminal.bufferText().contains(shown); });
}
