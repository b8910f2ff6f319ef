#include "core/logic/user/backup_merge.h"

#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"

#include <memory>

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

template <typename Record, typename Find, typename Add, typename Update>
void merge(const QList<std::shared_ptr<Record>> &records, PendingWrites &pending, Find find, Add add, Update update)
{
    for (const std::shared_ptr<Record> &record : records) {
        if (find(record->id))
            update(record, pending.one());
        else
            add(record, pending.one());
    }
}

} // namespace

void BackupMerge::updateLocalData(const SyncBundleRecords &records, Done done)
{
    auto *pending = new PendingWrites(std::move(done));
    auto &hosts = Locator::getOrPut<HostServiceLogic>();
    auto &commands = Locator::getOrPut<CommandServiceLogic>();
    auto &certificates = Locator::getOrPut<CertificateServiceLogic>();
    auto &groups = Locator::getOrPut<GroupServiceLogic>();
    auto &notes = Locator::getOrPut<NotesServiceLogic>();
    auto &noteGroups = Locator::getOrPut<NoteGroupsServiceLogic>();
    using Done = StoreBox::Done;

    merge(records.hosts, *pending, [&](const QString &id) { return hosts.getHostById(id); },
          [&](auto r, Done d) { hosts.addHost(r, d); }, [&](auto r, Done d) { hosts.updateHost(r, d); });
    merge(records.commands, *pending, [&](const QString &id) { return commands.getCommandById(id); },
          [&](auto r, Done d) { commands.addCommand(r, d); }, [&](auto r, Done d) { commands.updateCommand(r, d); });
    merge(records.certificates, *pending, [&](const QString &id) { return certificates.getCertificateById(id); },
          [&](auto r, Done d) { certificates.addCertificate(r, d); },
          [&](auto r, Done d) { certificates.updateCertificate(r, d); });
    merge(records.groups, *pending, [&](const QString &id) { return groups.getGroupById(id); },
          [&](auto r, Done d) { groups.addGroup(r, d); }, [&](auto r, Done d) { groups.updateGroup(r, d); });
    merge(records.commandGroups, *pending, [&](const QString &id) { return commands.getCommandGroupById(id); },
          [&](auto r, Done d) { commands.addCommandGroup(r, d); },
          [&](auto r, Done d) { commands.updateCommandGroup(r, d); });
    merge(records.notes, *pending, [&](const QString &id) { return notes.getNoteById(id); },
          [&](auto r, Done d) { notes.addNote(r, d); }, [&](auto r, Done d) { notes.updateNote(r, d); });
    merge(records.noteGroups, *pending, [&](const QString &id) { return noteGroups.getGroupById(id); },
          [&](auto r, Done d) { noteGroups.addGroup(r, d); }, [&](auto r, Done d) { noteGroups.updateGroup(r, d); });
    if (records.forwards) {
        auto &forwards = Locator::getOrPut<ForwardServiceLogic>();
        for (const std::shared_ptr<ForwardModel> &forward : *records.forwards)
            forwards.addForward(forward, pending->one());
    }
    pending->started();
}
