/*
 * Writes settings and sample records into a store opened for that purpose, then closes it and
 * returns its data folder. seed() owns the engine and the order of opening and closing, fill()
 * writes the settings, and storeRecords() the groups, certificates and hosts. The services are
 * shared through the Locator and answer by callback; EventWait turns each answer into a plain
 * Status, so the writes follow one another and the first failure ends the filling.
 */
#include "store_seeder.h"

#include "event_wait.h"
#include "host_sample.h"

#include "core/common/locator.h"
#include "core/common/observable_base.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/model/record_adapters.h"
#include "core/storage/store_engine.h"
#include "core/storage/store_helper.h"
#include "view/desktop/home/app_startup.h"

#include <QSet>

#include <initializer_list>
#include <memory>

namespace {

// The text of a setting in the kind of the value stored for it.
Result<StoreValue> valueLike(const Result<ConfigServiceLogic::Ptr> &stored, const QString &name, const QString &text)
{
    if (!stored)
        return Result<StoreValue>::failure(stored.error());
    if (!stored.value())
        return Result<StoreValue>::failure(QStringLiteral("there is no setting %1").arg(name));
    bool ok = true;
    StoreValue value;
    // The stored value decides how the text is read: 14 becomes a number for an Int setting but
    // stays text for a setting that holds text.
    switch (stored.value()->value.kind()) {
    case StoreValue::Kind::Int:
        value = text.toLongLong(&ok);
        break;
    case StoreValue::Kind::Double:
        value = text.toDouble(&ok);
        break;
    case StoreValue::Kind::Bool:
        // Only these two exact spellings count; True or 1 is refused instead of quietly becoming
        // false.
        ok = text == QStringLiteral("true") || text == QStringLiteral("false");
        value = text == QStringLiteral("true");
        break;
    default:
        value = text;
    }
    if (!ok)
        return Result<StoreValue>::failure(QStringLiteral("%1 is no value for %2").arg(text, name));
    return value;
}

Status storeSetting(ConfigServiceLogic &configs, const QString &name, const QString &text)
{
    // Loads first because the kind of the new value comes from the old one. Every path through the
    // callback ends in one call of answer, which the wait depends on.
    return EventWait::forStatus([&](std::function<void(Status)> answer) {
        configs.loadConfig(name, [&configs, name, text, answer](Result<ConfigServiceLogic::Ptr> item) {
            const Result<StoreValue> value = valueLike(item, name, text);
            if (!value)
                return answer(Status::failure(value.error()));
            configs.updateConfig(name, value.value(), answer);
        });
    });
}

// A repository reads its collection from the event loop after registering; its list then notifies.
Status loaded(std::initializer_list<ObservableBase *> lists)
{
    // Context object of the connections: when it goes at the end of this function, the lists stop
    // calling the lambdas.
    QObject listening;
    // A set, so a list that notifies twice counts once; three lists are open when three different
    // ones have been seen. A notification sent before the connections are made is missed, so call
    // this right after registering.
    auto seen = std::make_shared<QSet<ObservableBase *>>();
    for (ObservableBase *list : lists)
        QObject::connect(list, &ObservableBase::changed, &listening, [seen, list] { seen->insert(list); });
    if (!EventWait::until([&] { return seen->size() == qsizetype(lists.size()); }))
        return Status::failure(QStringLiteral("a collection did not open"));
    return {};
}

// Waits for each record before adding the next and stops at the first failure; records added
// before it stay stored.
template <typename Records, typename Add>
Status storeAll(const Records &records, Add add)
{
    for (const auto &record : records) {
        if (Status stored = EventWait::forStatus([&](std::function<void(Status)> done) { add(record, done); }); !stored)
            return stored;
    }
    return {};
}

} // namespace

Result<QString> StoreSeeder::seed(const QString &root, const DataProtection &protection, const Settings &settings,
                                  const HostSample *sample, bool whatsNewDue)
{
    StoreEngine engine;
    if (Status registered = registerRecordAdapters(engine.registry(), protection); !registered)
        return Result<QString>::failure(registered.error());
    StoreHelper &helper = Locator::put<StoreHelper>(engine, root, QString());
    if (Status rooted = helper.initStore(); !rooted)
        return Result<QString>::failure(rooted.error());
    // Read now, since the helper is not to be used once the Locator has been reset.
    const QString folder = helper.dataFolder();
    // A failure is kept, not returned at once, so that the store is closed on that path too.
    Status filled = fill(settings, sample);
    if (filled && !whatsNewDue)
        filled = EventWait::forStatus([&helper](std::function<void(Status)> done) { helper.put(done); });
    // The services are dropped before the engine they work on is closed.
    Locator::reset();
    bool closed = false;
    engine.close([&closed] { closed = true; });
    // The engine is a local object and reports its closing by callback, so the function stays here
    // for the answer before returning.
    EventWait::until([&closed] { return closed; });
    if (!filled)
        return Result<QString>::failure(filled.error());
    return folder;
}

Status StoreSeeder::fill(const Settings &settings, const HostSample *sample)
{
    ConfigServiceLogic &configs = Locator::put<ConfigServiceLogic>();
    // A fresh store holds the settings once the default table is merged in.
    if (!EventWait::until([&configs] { return configs.state.configs.size() > 0; }))
        return Status::failure(QStringLiteral("the settings were not merged"));
    // Applied in the order given, so the last of two values for one name wins.
    for (const auto &[name, text] : settings) {
        if (Status stored = storeSetting(configs, name, text); !stored)
            return stored;
    }
    // Without a sample the default Status counts as success, and only the settings are written.
    if (Status stored = sample ? storeRecords(*sample) : Status(); !stored)
        return stored;
    // The backup check after each record write reads a setting; those reads are queued before this one.
    return EventWait::forStatus([&configs](std::function<void(Status)> done) {
        // The loaded setting and any error are ignored; the answer matters only as a sign that the
        // reads queued earlier are done.
        configs.loadConfig(QString(AppStartup::kTermThemeSetting), [done](Result<ConfigServiceLogic::Ptr>) { done({}); });
    });
}

Status StoreSeeder::storeRecords(const HostSample &sample)
{
    auto &groups = Locator::put<GroupServiceLogic>();
    auto &certificates = Locator::put<CertificateServiceLogic>();
    // Looked up, not registered, unlike the two services above, so it has to be in the Locator
    // already.
    auto &hosts = Locator::get<HostServiceLogic>();
    if (Status open = loaded({&groups.state.groups, &certificates.state.certificates, &hosts.state.hosts}); !open)
        return open;
    // Groups and certificates go in before the hosts, so a host is never stored ahead of them.
    if (Status stored = storeAll(sample.groups, [&](auto group, auto done) { groups.addGroup(group, done); }); !stored)
        return stored;
    if (Status stored = storeAll(sample.certificates, [&](auto key, auto done) { certificates.addCertificate(key, done); });
        !stored)
        return stored;
    return storeAll(sample.hosts, [&](auto host, auto done) { hosts.addHost(host, done); });
}
