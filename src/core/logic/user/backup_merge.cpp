#include "core/logic/user/backup_merge.h"

#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Counts the writes still running and keeps the first failure; the last one to finish reports.
class PendingWrites
{
public:
    explicit PendingWrites(BackupMerge::Done done) : m_done(std::move(done)) {}

    StoreBox::Done one()
    {
        ++m_running;
        return [this](Status status) {
            if (!status && m_failure.ok())
                m_failure = status;
            finishOne();
        };
    }
    // Called once every write has been started.
    void started() { finishOne(); }

private:
    void finishOne()
    {
        if (--m_running > 0)
            return;
        BackupMerge::Done done = std::move(m_done);
        const Status failure = m_failure;
        delete this;
        done(failure);
    }

    BackupMerge::Done m_done;
    Status m_failure;
    // One for the starting itself, so no write that finishes at once reports early.
    int m_running = 1;
};

using Write = std::function<void(StoreBox::Done)>;

// Each record is looked up when its write starts, so a record written by an earlier slice is
// found as stored.
template <typename Record, typename Find, typename Add, typename Update>
void merge(const QList<std::shared_ptr<Record>> &records, std::vector<Write> &writes, Find find, Add add,
           Update update)
{
    for (const std::shared_ptr<Record> &record : records) {
        writes.push_back([record, find, add, update](StoreBox::Done done) {
            if (find(record->id))
                update(record, std::move(done));
            else
                add(record, std::move(done));
        });
    }
}

// Starts the writes a slice per turn of the event loop, so a large backup never holds the UI
// thread for long.
void startInSlices(std::shared_ptr<std::vector<Write>> writes, size_t from, PendingWrites *pending)
{
    const size_t end = std::min(writes->size(), from + size_t(BackupMerge::kSlice));
    for (size_t i = from; i < end; ++i)
        (*writes)[i](pending->one());
    if (end == writes->size())
        return pending->started();
    QTimer::singleShot(0, QCoreApplication::instance(), [writes, end, pending] { startInSlices(writes, end, pending); });
}

} // namespace

void BackupMerge::updateLocalData(const SyncBundleRecords &records, Done done)
{
    // The repositories are looked up again by each write: they outlive any restore in the locator.
    const auto hosts = [] { return &Locator::getOrPut<HostServiceLogic>(); };
    const auto commands = [] { return &Locator::getOrPut<CommandServiceLogic>(); };
    const auto certificates = [] { return &Locator::getOrPut<CertificateServiceLogic>(); };
    const auto groups = [] { return &Locator::getOrPut<GroupServiceLogic>(); };
    const auto notes = [] { return &Locator::getOrPut<NotesServiceLogic>(); };
    const auto noteGroups = [] { return &Locator::getOrPut<NoteGroupsServiceLogic>(); };
    using D = StoreBox::Done;
    auto writes = std::make_shared<std::vector<Write>>();
    writes->reserve(size_t(records.recordCount()));

    merge(records.hosts, *writes, [=](const QString &id) { return hosts()->getHostById(id); },
          [=](auto r, D d) { hosts()->addHost(r, d); }, [=](auto r, D d) { hosts()->updateHost(r, d); });
    merge(records.commands, *writes, [=](const QString &id) { return commands()->getCommandById(id); },
          [=](auto r, D d) { commands()->addCommand(r, d); }, [=](auto r, D d) { commands()->updateCommand(r, d); });
    merge(records.certificates, *writes, [=](const QString &id) { return certificates()->getCertificateById(id); },
          [=](auto r, D d) { certificates()->addCertificate(r, d); },
          [=](auto r, D d) { certificates()->updateCertificate(r, d); });
    merge(records.groups, *writes, [=](const QString &id) { return groups()->getGroupById(id); },
          [=](auto r, D d) { groups()->addGroup(r, d); }, [=](auto r, D d) { groups()->updateGroup(r, d); });
    merge(records.commandGroups, *writes, [=](const QString &id) { return commands()->getCommandGroupById(id); },
          [=](auto r, D d) { commands()->addCommandGroup(r, d); },
          [=](auto r, D d) { commands()->updateCommandGroup(r, d); });
    merge(records.notes, *writes, [=](const QString &id) { return notes()->getNoteById(id); },
          [=](auto r, D d) { notes()->addNote(r, d); }, [=](auto r, D d) { notes()->updateNote(r, d); });
    merge(records.noteGroups, *writes, [=](const QString &id) { return noteGroups()->getGroupById(id); },
          [=](auto r, D d) { noteGroups()->addGroup(r, d); }, [=](auto r, D d) { noteGroups()->updateGroup(r, d); });
    if (records.forwards) {
        for (const std::shared_ptr<ForwardModel> &forward : *records.forwards)
            writes->push_back([forward](D d) { Locator::getOrPut<ForwardServiceLogic>().addForward(forward, d); });
    }
    startInSlices(std::move(writes), 0, new PendingWrites(std::move(done)));
}
