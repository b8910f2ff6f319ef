/*
 * Turns the cd commands in entered rows into updates of the session's current directory.
 * processCommand() queues the targets, and next() takes one at a time, reads the home folder if
 * needed, and lets test() ask the server. Each answer leads to finish(), which starts the next
 * target, or to fail(), which empties the queue. Answers arrive later through callbacks, so each
 * carries the generation it was started under and is ignored once that has moved on.
 */
#include "core/session/working_directory_tracker.h"

#include "core/common/error_hook.h"
#include "core/model/term_model.h"
#include "core/session/cd_command.h"
#include "core/session/directory_path.h"
#include "core/session/remote_folders.h"
#include "core/ssh/ssh_connection.h"

namespace {

const QString kFailed = QStringLiteral("following the working folder failed: ");
const QString kNotConnected = QStringLiteral("the session has no SSH connection");

} // namespace

WorkingDirectoryTracker::WorkingDirectoryTracker(TermModel &model) : QObject(&model), m_model(model) {}

void WorkingDirectoryTracker::processCommand(TermModel &model, const QString &row)
{
    const QList<CdTarget> targets = CdCommand::targets(row);
    if (!targets.isEmpty())
        of(model).add(targets);
}

WorkingDirectoryTracker &WorkingDirectoryTracker::of(TermModel &model)
{
    auto *tracker = model.findChild<WorkingDirectoryTracker *>(QString(), Qt::FindDirectChildrenOnly);
    // The constructor makes the model its parent, so the next findChild() finds this tracker and
    // the model deletes it.
    return tracker ? *tracker : *new WorkingDirectoryTracker(model);
}

void WorkingDirectoryTracker::add(const QList<CdTarget> &targets)
{
    // Must come before next(): a test left running on a lost connection would keep m_running set
    // and block the queue.
    dropStale();
    m_waiting.append(targets);
    next();
}

void WorkingDirectoryTracker::dropStale()
{
    if (m_running && (!m_runningOn || m_runningOn != m_model.sshClient)) {
        m_running = false;
        // Raising the number makes a late answer from the old connection fail its check; the
        // waiting targets stay queued.
        ++m_generation;
    }
}

void WorkingDirectoryTracker::next()
{
    if (m_running || m_waiting.isEmpty())
        return;
    SshConnection *client = m_model.sshClient;
    if (!client)
        return fail(kNotConnected);
    const CdTarget target = m_waiting.takeFirst();
    m_running = true;
    m_runningOn = client;
    const quint64 generation = ++m_generation;
    // Only a target that starts from home needs the home folder, and the one read earlier on this
    // same connection is reused.
    if (target.from != CdTarget::From::Home || m_homeOf == client)
        return test(*client, target);
    RemoteFolders::readHome(*client, [self = QPointer(this), generation, target](Result<QString> home) {
        if (!self || self->m_generation != generation)
            return;
        if (!home)
            return self->fail(home.error());
        // The connection may have been destroyed while the home folder was being read; the
        // QPointer is null then.
        if (!self->m_runningOn)
            return self->fail(kNotConnected);
        self->m_home = home.value();
        self->m_homeOf = self->m_runningOn;
        self->test(*self->m_runningOn, target);
    });
}

// The base is read here, once the cds before this one have been answered.
void WorkingDirectoryTracker::test(SshConnection &client, const CdTarget &target)
{
    const QString path = DirectoryPath::resolve(m_model.currentDirectory.value(), m_home, target);
    const quint64 generation = m_generation;
    RemoteFolders::checkServerPathExist(client, path, [self = QPointer(this), generation, path](Result<bool> exists) {
        if (!self || self->m_generation != generation)
            return;
        if (!exists)
            return self->fail(exists.error());
        // A missing folder is no failure: the directory stays as it was and the next cd is
        // resolved from it.
        if (exists.value())
            self->m_model.currentDirectory.set(path);
        self->finish();
    });
}

void WorkingDirectoryTracker::finish()
{
    m_running = false;
    next();
}

// The cds still waiting would start from a folder that may be wrong, so they go too.
void WorkingDirectoryTracker::fail(const QString &error)
{
    ErrorHook::report(kFailed + error);
    // Cleared before finish(), so the next() it calls finds nothing to start and cannot fail
    // again.
    m_waiting.clear();
    finish();
}
