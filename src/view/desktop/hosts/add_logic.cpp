/*
 * Moves a host between the store and the form. edit() copies a stored record into the form, the
 * common fields first and then those of its type; buildHost() makes a fresh record from the form
 * and passes it through the check for its type, which also fills in defaults. saveHost() chains
 * build, store and finish(): the store answers through a callback, and saving marks the time
 * between. Secrets unreadable at load are held aside until a save needs them.
 */
#include "view/desktop/hosts/add_logic.h"

#include "core/common/locator.h"
#include "core/logic/repository/save_failure.h"
#include "core/common/toast.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/model/serial_params.h"
#include "view/desktop/hosts/hosts_logic.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUuid>

namespace {

// Empty text, trailing letters and numbers beyond 64 bits all give no value, so each caller picks
// its own fallback.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// A number names a port, and only one within 1-65535 can be connected to (a wider one would
// wrap); any other text stands for 22.
bool usablePort(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    if (!number.match(text).hasMatch())
        return true;
    // Digits too many for 64 bits match the pattern but give no number, so they are refused here;
    // buildHost() alone would read them as 22.
    const std::optional<qint64> port = wholeNumber(text);
    return port && *port >= AddLogic::kLowestPort && *port <= AddLogic::kHighestPort;
}

} // namespace

AddLogic::AddLogic()
    : m_groupService(Locator::getOrPut<GroupServiceLogic>()), m_hostService(Locator::getOrPut<HostServiceLogic>())
{
}

void AddLogic::edit()
{
    if (m_state.id.value().isEmpty())
        return;
    const Ptr host = m_hostService.getHostById(m_state.id.value());
    if (!host)
        return;
    const qint64 hostType = host->hostType.value_or(0);
    m_state.hostType.set(int(hostType));
    m_state.name = host->name;
    m_state.order = QString::number(host->order.value_or(0));
    m_state.remark = host->remark.value_or(QString());
    m_state.groupId.set(host->groupId);
    m_state.encoding.set(host->encoding);
    // Appended to what the list holds, so edit() counts on a form whose hops are still empty.
    for (const QString &hop : host->jumpHostIds.value_or(QStringList()))
        m_state.jumpHostIds.append(hop);
    if (host->lastConnection)
        m_state.lastConnection.set(host->lastConnection);
    m_unreadableSecrets = host->unreadableSecrets;
    // A host whose group is gone moves to the default group, and a save then stores that.
    if (!m_groupService.getGroupById(host->groupId))
        m_state.groupId.set(QString(AddState::kDefaultGroup));
    if (hostType == 0)
        loadSsh(*host);
    if (hostType == 1)
        loadSerial(*host);
}

void AddLogic::loadSsh(const HostModel &host)
{
    m_state.ipAddress = host.ipAddress;
    m_state.port = QString::number(host.port);
    m_state.username = host.username;
    m_state.password = host.password.value_or(QString());
    m_state.certificateId.set(host.certificateId.value_or(QString()));
    m_state.connectionType.set(int(host.connectionType));
}

void AddLogic::loadSerial(const HostModel &host)
{
    const SerialParams params = SerialParams::of(host.extraParams);
    m_state.comPort = params.port;
    m_state.baudRate = QString::number(params.baudRate.value_or(kDefaultBaudRate));
}

Result<AddLogic::Ptr> AddLogic::buildHost() const
{
    auto host = std::make_shared<HostModel>();
    const QString &id = m_state.id.value();
    // A new host gets a fresh id on each call, so saveHost() takes the id to connect from the
    // built record, not from the form.
    host->id = id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : id;
    host->hostType = m_state.hostType.value();
    host->name = m_state.name.trimmed();
    host->order = wholeNumber(m_state.order);
    host->remark = m_state.remark;
    host->encoding = m_state.encoding.value();
    host->ipAddress = m_state.ipAddress.trimmed();
    host->username = m_state.username.trimmed();
    host->password = m_state.password.trimmed();
    // The password is the host's one secret: left empty, an unreadable one is written back as stored.
    if (host->password->isEmpty())
        host->unreadableSecrets = m_unreadableSecrets;
    host->certificateId = m_state.certificateId.value();
    host->connectionType = m_state.connectionType.value();
    host->extraParams = StoreMap();
    host->groupId = m_state.groupId.value();
    host->lastConnection = m_state.lastConnection.value();
    host->jumpHostIds = m_state.jumpHostIds.value();
    host->syncStatus = 0;
    host->version = 1;
    host->connectStatus = 0;
    // An empty port text of an SSH host means 22, which is also what any non-number gives.
    host->port = wholeNumber(m_state.port.trimmed()).value_or(kDefaultPort);
    return m_state.hostType.value() == HostModel::kSerialHost ? checkSerial(std::move(host)) : checkSsh(std::move(host));
}

Result<AddLogic::Ptr> AddLogic::checkSsh(Ptr host) const
{
    if (host->ipAddress.isEmpty())
        return Result<Ptr>::failure(QString::fromUtf8(kNoAddressText));
    // Checks the typed text, since in host->port a non-number has already become 22.
    if (!usablePort(m_state.port.trimmed()))
        return Result<Ptr>::failure(QString::fromUtf8(kBadPortText));
    if (host->username.isEmpty())
        host->username = QString(kDefaultUser);
    if (host->name.isEmpty())
        host->name = host->ipAddress;
    // The certificate id was filled by buildHost(), so it can be read without asking whether it is
    // set.
    if (host->connectionType == 1 && host->certificateId->isEmpty())
        return Result<Ptr>::failure(QString::fromUtf8(kNoCertificateText));
    return host;
}

Result<AddLogic::Ptr> AddLogic::checkSerial(Ptr host) const
{
    const QString comPort = m_state.comPort.trimmed();
    const QString baudText = m_state.baudRate.trimmed();
    if (comPort.isEmpty() || baudText.isEmpty())
        return Result<Ptr>::failure(QString::fromUtf8(kNoSerialText));
    // A rate of "9600" is kept as 9600, while "fast" becomes 115200.
    host->extraParams = SerialParams{comPort, wholeNumber(baudText).value_or(kDefaultBaudRate)}.toMap();
    return host;
}

void AddLogic::saveHost(bool connect, std::function<void(bool saved)> done)
{
    // The callback is not called for a save ignored here.
    if (saving.value())
        return;
    const auto report = [done](bool saved) {
        if (done)
            done(saved);
    };
    Result<Ptr> built = buildHost();
    if (!built) {
        Toast::show(QString::fromUtf8(kCheckFailedTitle), built.error(), Toast::Kind::Error);
        return report(false);
    }
    const Ptr host = built.value();
    // Asked of the form, as the built record has an id in both cases.
    const bool editing = !m_state.id.value().isEmpty();
    // Set before the store is called: an answer given at once clears it again, while setting it
    // afterwards would then leave it true for good.
    saving.set(true);
    const auto stored = [this, alive = QPointer<QObject>(&m_alive), id = host->id, connect, report](Status status) {
        if (!status)
            SaveFailure::show(status);
        // The controller may be gone by now, so its members are touched after this test and not
        // before; the failure message above does not need them.
        if (!alive)
            return;
        saving.set(false);
        if (!status)
            return report(false);
        finish(id, connect);
        report(true);
    };
    if (editing)
        return m_hostService.editHost(host, stored);
    m_hostService.addHost(host, stored);
}

// Called once the host is stored, so the new terminal can be asked for by id alone.
void AddLogic::finish(const QString &id, bool connect)
{
    if (connect)
        Locator::getOrPut<HostsLogic>().newConnectTerm(id);
    if (close)
        close();
}
