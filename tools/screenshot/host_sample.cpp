/*
 * Reads groups, certificates and hosts from a JSON file, adds the fields the file left out, and
 * can point marked hosts at a local ssh server. read() completes each record before the model
 * parses it, remembers the ids of marked hosts, and counts the hosts of each group. bindTo() later
 * uses those ids to replace the address and login of just those hosts, so it must run on a sample
 * that read() has filled.
 */
#include "host_sample.h"

#include "local_sshd.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kSshdMark = QStringLiteral("sshd");
const QString kPrivateKey = QStringLiteral("privateKey");
const QString kLength = QStringLiteral("length");
const QString kId = QStringLiteral("id");
constexpr qint64 kPrivateKeyLogin = 1;

// What a record gets when the file leaves it out: the values of a record that was never synced.
const QJsonObject kUsual{
    {QStringLiteral("version"), 1},
    {QStringLiteral("syncStatus"), 0},
    {QStringLiteral("hostNum"), 0},
    {QStringLiteral("connectionType"), 0},
    {QStringLiteral("encoding"), QStringLiteral("utf-8")},
};
// The server fills these in once it runs.
const QJsonObject kSshdPlaceholders{
    {QStringLiteral("ipAddress"), QString()},
    {QStringLiteral("username"), QString()},
};

// Adds only what is missing: a record with version 3 keeps it and gains the other defaults. A
// value the file gives, even null, is never replaced.
QJsonObject completed(QJsonObject record, const QJsonObject &defaults)
{
    for (auto field = defaults.begin(); field != defaults.end(); ++field) {
        if (!record.contains(field.key()))
            record.insert(field.key(), field.value());
    }
    // Applies to records with a private key; the length is the number of characters in the key
    // text.
    if (record.contains(kPrivateKey) && !record.contains(kLength))
        record.insert(kLength, record.value(kPrivateKey).toString().size());
    return record;
}

// Shared by the three arrays. A missing array gives an empty list, while the first record that
// fails to parse fails the whole list, with the array's name in the message.
template <typename T>
Result<QList<std::shared_ptr<T>>> records(const QJsonObject &file, const QString &name)
{
    QList<std::shared_ptr<T>> list;
    for (const QJsonValue &value : file.value(name).toArray()) {
        QJsonObject defaults = kUsual;
        // Only marked records get the empty address and user name; an unmarked host gets no such
        // help, so its omissions are left for fromJson to judge.
        if (value.toObject().value(kSshdMark).toBool())
            defaults = completed(defaults, kSshdPlaceholders);
        Result<std::shared_ptr<T>> record = T::fromJson(completed(value.toObject(), defaults));
        if (!record)
            return Result<QList<std::shared_ptr<T>>>::failure(name + ": " + record.error());
        list.append(record.value());
    }
    return list;
}

// Works on the raw JSON, where the mark is found, and keeps ids so that bindTo() can find the
// parsed hosts.
QStringList markedIds(const QJsonArray &hosts)
{
    QStringList ids;
    for (const QJsonValue &host : hosts) {
        if (host.toObject().value(kSshdMark).toBool())
            ids.append(host.toObject().value(kId).toString());
    }
    return ids;
}

} // namespace

Result<HostSample> HostSample::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<HostSample>::failure(path + ": " + file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        return Result<HostSample>::failure(path + ": " + error.errorString());
    const QJsonObject root = document.object();
    auto groups = records<GroupModel>(root, QStringLiteral("groups"));
    auto certificates = records<CertificateModel>(root, QStringLiteral("certificates"));
    auto hosts = records<HostModel>(root, QStringLiteral("hosts"));
    if (!groups || !certificates || !hosts) {
        // When several arrays fail, the first in the order groups, certificates, hosts is
        // reported.
        const QString why = !groups ? groups.error() : !certificates ? certificates.error() : hosts.error();
        return Result<HostSample>::failure(path + ": " + why);
    }
    HostSample sample;
    sample.groups = groups.value();
    sample.certificates = certificates.value();
    sample.hosts = hosts.value();
    sample.m_sshdHostIds = markedIds(root.value(QStringLiteral("hosts")).toArray());
    // Needs both lists in place, and overwrites any host count given in the file.
    sample.countGroupHosts();
    return sample;
}

Status HostSample::bindTo(const LocalSshd &sshd)
{
    // The key is read before anything changes, so a failure leaves the sample as it was.
    const Result<QString> key = sshd.clientKey();
    if (!key)
        return Status::failure(key.error());
    auto certificate = std::make_shared<CertificateModel>();
    certificate->id = QString(kSshdKeyId);
    certificate->name = kSshdMark;
    certificate->privateKey = key.value();
    certificate->length = key.value().size();
    // The key joins the sample's own certificates under a fixed id, which the marked hosts then
    // refer to. Every call appends one.
    certificates.append(certificate);
    for (const std::shared_ptr<HostModel> &host : hosts) {
        if (!m_sshdHostIds.contains(host->id))
            continue;
        host->ipAddress = sshd.address();
        host->port = sshd.port();
        host->username = sshd.user();
        // Switches the host from the usual type 0 to key login, which goes together with the
        // certificate id set below.
        host->connectionType = kPrivateKeyLogin;
        host->certificateId = certificate->id;
    }
    return {};
}

void HostSample::countGroupHosts()
{
    QHash<QString, qint64> counts;
    for (const std::shared_ptr<HostModel> &host : hosts)
        ++counts[host->groupId];
    // A group without hosts gets 0, since value() returns that for an unknown key. Hosts whose
    // group isn't in the list are counted but show up nowhere.
    for (const std::shared_ptr<GroupModel> &group : groups)
        group->hostNum = counts.value(group->id);
}
