/*
 * Gathers the records of eight collections, turns them into JSON and renders them as text or as
 * counts. collectInSlices takes the lists once through listed, then calls write from the event
 * loop until the bundle is full and hands it to done. Position i means the same collection in
 * kKeys, the listed records, the JSON arrays and the counts.
 */
#include "core/logic/user/sync_bundle.h"

#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"

#include <QPointer>
#include <QTimer>

namespace {
template <typename Record>
QList<std::shared_ptr<const ModelRecord>> recordsOf(const QList<std::shared_ptr<Record>> &records)
{
    return {records.begin(), records.end()};
}
} // namespace

struct SyncBundle::Collecting
{
    Records records;
    SyncBundle bundle;
};

// The order here must follow kKeys, since write and text match the two by index alone; swapped
// lines would compile and put records under the wrong key.
SyncBundle::Records SyncBundle::listed()
{
    const CommandServiceLogic &commands = Locator::getOrPut<CommandServiceLogic>();
    return {
        recordsOf(Locator::getOrPut<HostServiceLogic>().state.hosts.value()),
        recordsOf(commands.storedCommands()),
        recordsOf(Locator::getOrPut<CertificateServiceLogic>().state.certificates.value()),
        recordsOf(Locator::getOrPut<GroupServiceLogic>().state.groups.value()),
        recordsOf(commands.state.commandGroups.value()),
        recordsOf(Locator::getOrPut<NotesServiceLogic>().storedNotes()),
        recordsOf(Locator::getOrPut<NoteGroupsServiceLogic>().state.noteGroups.value()),
        recordsOf(Locator::getOrPut<ForwardServiceLogic>().state.forwards.value()),
    };
}

bool SyncBundle::write(const Records &records, int count)
{
    for (size_t i = 0; i < kKeys.size(); ++i) {
        JsonElements &elements = collections[i];
        // The number of elements written so far is the resume point, so no other cursor is kept
        // between calls.
        while (qsizetype(elements.size()) < records[i].size()) {
            // Tested only when a record is left: 500 records with a count of 500 finish in one
            // call, while 501 return false with one to go.
            if (count-- == 0)
                return false;
            elements.emplace_back(records[i].at(qsizetype(elements.size()))->toJson());
        }
    }
    return true;
}

void SyncBundle::collectInSlices(QObject *context, std::function<void(SyncBundle)> done)
{
    auto collecting = std::make_shared<Collecting>(Collecting{listed(), {}});
    // Only the queued call holds the step, so it goes once the last slice is written.
    auto step = std::make_shared<std::function<void()>>();
    *step = [collecting, self = std::weak_ptr(step), context = QPointer<QObject>(context), done = std::move(done)] {
        if (!context)
            return;
        if (!collecting->bundle.write(collecting->records, kSlice)) {
            // The lock succeeds because the running call is itself held, by the local step at
            // first and later by the queued callback.
            QTimer::singleShot(0, context, [next = self.lock()] { (*next)(); });
            return;
        }
        // A bundle that fits in one slice reaches done before collectInSlices returns.
        done(std::move(collecting->bundle));
    };
    (*step)();
}

qint64 SyncBundle::sizeOf(const QString &content)
{
    constexpr qint64 kKiB = 1024;
    // 1535 bytes give 2047 / 1024 = 1, and 1536 give 2048 / 1024 = 2.
    return (content.toUtf8().size() + kKiB / 2) / kKiB;
}

QByteArray SyncBundle::text() const
{
    JsonMembers members;
    for (size_t i = 0; i < kKeys.size(); ++i)
        members.emplace_back(QString::fromLatin1(kKeys[i]), OrderedJson(collections[i]));
    return OrderedJson(std::move(members)).toText();
}

SyncBundle::Counts SyncBundle::counts() const
{
    Counts counts{};
    for (size_t i = 0; i < kKeys.size(); ++i)
        counts[i] = qint64(collections[i].size());
    return counts;
}

QString SyncBundle::countsText(const Counts &counts, qint64 size)
{
    JsonMembers members;
    for (size_t i = 0; i < kKeys.size(); ++i)
        members.emplace_back(QString::fromLatin1(kKeys[i]), OrderedJson(QJsonValue(counts[i])));
    members.emplace_back(QStringLiteral("size"), OrderedJson(QJsonValue(size)));
    return QString::fromUtf8(OrderedJson(std::move(members)).toText());
}
