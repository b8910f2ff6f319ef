/*
 * Turns the lists of a parsed backup into a queue of repository writes and runs them one by one.
 * Each collection pairs a label with its write, and the loop wraps every write so that a success
 * raises a shared counter before the sequence moves on. When the sequence ends in failure, that
 * counter splits the labels into those merged and those not.
 */
#include "core/logic/user/backup_merge.h"

#include "core/common/locator.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"
#include "core/logic/repository/step_sequence.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace {

// The label serves the failure text; the write must call the Done it is given, or the sequence
// does not advance.
struct CollectionWrite
{
    QString label;
    StepSequence::Step write;
};

// The labels are in write order, so merged is both a count and the index of the collection that
// failed. With merged 1 after a failed commands write, the text starts "Merged: hosts. Not merged:
// commands, private keys".
QString failureText(const QStringList &labels, qsizetype merged, const QString &error)
{
    const auto list = [](const QStringList &names) {
        return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
    };
    return QStringLiteral("Merged: %1. Not merged: %2. %3")
        .arg(list(labels.first(merged)), list(labels.sliced(merged)), error);
}

} // namespace

void BackupMerge::updateLocalData(const SyncBundleRecords &records, Done done)
{
    using D = StepSequence::Done;
    // The repositories are looked up when their turn comes: they outlive any restore in the locator.
    std::vector<CollectionWrite> collections = {
        {QStringLiteral("hosts"),
         [hosts = records.hosts](D next) { Locator::getOrPut<HostServiceLogic>().mergeHosts(hosts, next); }},
        {QStringLiteral("commands"),
         [commands = records.commands](D next) { Locator::getOrPut<CommandServiceLogic>().mergeCommands(commands, next); }},
        {QStringLiteral("private keys"),
         [keys = records.certificates](D next) { Locator::getOrPut<CertificateServiceLogic>().mergeCertificates(keys, next); }},
        {QStringLiteral("host groups"),
         [groups = records.groups](D next) { Locator::getOrPut<GroupServiceLogic>().mergeGroups(groups, next); }},
        {QStringLiteral("command groups"),
         [groups = records.commandGroups](D next) {
             Locator::getOrPut<CommandServiceLogic>().mergeCommandGroups(groups, next);
         }},
        {QStringLiteral("notes"),
         [notes = records.notes](D next) { Locator::getOrPut<NotesServiceLogic>().mergeNotes(notes, next); }},
        {QStringLiteral("note groups"),
         [groups = records.noteGroups](D next) { Locator::getOrPut<NoteGroupsServiceLogic>().mergeGroups(groups, next); }},
    };
    // Without tunnels in the bundle there is no step and no label for them; a present but empty
    // list still gets both.
    if (records.forwards) {
        collections.push_back({QStringLiteral("tunnels"), [forwards = *records.forwards](D next) {
                                   Locator::getOrPut<ForwardServiceLogic>().addForwards(forwards, next);
                               }});
    }

    QStringList labels;
    std::vector<StepSequence::Step> steps;
    // Shared by the wrapped steps and the final callback, which outlive this call if a write ends
    // later.
    auto merged = std::make_shared<qsizetype>(0);
    for (CollectionWrite &collection : collections) {
        labels << collection.label;
        steps.push_back([write = std::move(collection.write), merged](D next) {
            write([merged, next](Status status) {
                // Counted before next, because next may run the final callback at once, and that
                // reads the count.
                if (status)
                    ++*merged;
                next(status);
            });
        });
    }
    StepSequence::run(std::move(steps), [labels, merged, done = std::move(done)](Status status) {
        done(status ? status : Status::failure(failureText(labels, *merged, status.error())));
    });
}
