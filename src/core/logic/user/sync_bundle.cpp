#include "core/logic/user/sync_bundle.h"

#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"

namespace {
template <typename Record>
JsonElements elementsOf(const QList<std::shared_ptr<Record>> &records)
{
    JsonElements elements;
    elements.reserve(records.size());
    for (const std::shared_ptr<Record> &record : records)
        elements.emplace_back(record->toJson());
    return elements;
}
} // namespace

SyncBundle SyncBundle::collect()
{
    const CommandServiceLogic &commands = Locator::getOrPut<CommandServiceLogic>();
    SyncBundle bundle;
    bundle.collections = {
        elementsOf(Locator::getOrPut<HostServiceLogic>().state.hosts.value()),
        elementsOf(commands.storedCommands()),
        elementsOf(Locator::getOrPut<CertificateServiceLogic>().state.certificates.value()),
        elementsOf(Locator::getOrPut<GroupServiceLogic>().state.groups.value()),
        elementsOf(commands.state.commandGroups.value()),
        elementsOf(Locator::getOrPut<NotesServiceLogic>().storedNotes()),
        elementsOf(Locator::getOrPut<NoteGroupsServiceLogic>().state.noteGroups.value()),
        elementsOf(Locator::getOrPut<ForwardServiceLogic>().state.forwards.value()),
    };
    return bundle;
}

qint64 SyncBundle::sizeOf(const QString &content)
{
    constexpr qint64 kKiB = 1024;
    return (content.toUtf8().size() + kKiB / 2) / kKiB;
}

QByteArray SyncBundle::text() const
{
    JsonMembers members;
    for (size_t i = 0; i < kKeys.size(); ++i)
        members.emplace_back(QString::fromLatin1(kKeys[i]), OrderedJson(collections[i]));
    return OrderedJson(std::move(members)).toText();
}

QString SyncBundle::countsText(qint64 size) const
{
    JsonMembers members;
    for (size_t i = 0; i < kKeys.size(); ++i)
        members.emplace_back(QString::fromLatin1(kKeys[i]), OrderedJson(QJsonValue(qint64(collections[i].size()))));
    members.emplace_back(QStringLiteral("size"), OrderedJson(QJsonValue(size)));
    return QString::fromUtf8(OrderedJson(std::move(members)).toText());
}
