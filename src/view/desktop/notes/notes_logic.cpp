/*
 * Carries out what the notes page asks for and holds its view state. Changes go to the two
 * services with a callback wrapped by SaveFailure::told, and a successful note change fetches the
 * list again with the group and keyword in the state. Opening and closing an editor only sets
 * observables, which the page follows.
 */
#include "view/desktop/notes/notes_logic.h"

#include "core/common/error_hook.h"
#include "core/common/locator.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"
#include "core/logic/repository/save_failure.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUuid>

#include <algorithm>

namespace {
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
} // namespace

NotesLogic::NotesLogic()
    : notesService(Locator::getOrPut<NotesServiceLogic>()), noteGroupsService(Locator::getOrPut<NoteGroupsServiceLogic>())
{
}

void NotesLogic::openEditor(Ptr note)
{
    // The note is set before the flag; the other way round, the page would first build an editor
    // for the note opened last.
    state.current.set(std::move(note));
    state.editing.set(true);
}

void NotesLogic::closeEditor()
{
    // The current note stays set, so the flag alone decides whether an editor is shown.
    state.editing.set(false);
}

NotesLogic::Ptr NotesLogic::createNewNote(qint64 type) const
{
    auto note = std::make_shared<NoteModel>();
    note->id = newId();
    note->title = QCoreApplication::translate("NotesLogic", kNewTitle);
    note->createdAt = QDateTime::currentDateTime();
    note->updatedAt = note->createdAt;
    // The new note takes the group being listed; without a group filter that is "" or "all".
    note->groupId = state.groupId.value();
    note->type = type;
    return note;
}

NotesLogic::Done NotesLogic::thenListAgain(Done done)
{
    return SaveFailure::told([this, done = std::move(done)](Status status) {
        // The list is fetched before done runs, so the caller finds it up to date. After a failure
        // the list is left as it is, but done still gets the status.
        if (status)
            listAgain();
        // Shown already; the caller may wait for it.
        if (done)
            done(status);
    });
}

void NotesLogic::listAgain()
{
    if (Status listed = notesService.fetchNotesByGroupAndKeyword(state.groupId.value(), state.keyword.value()); !listed)
        ErrorHook::report(listed.error());
}

void NotesLogic::updateNote(Ptr note, Done done)
{
    notesService.updateNote(std::move(note), thenListAgain(std::move(done)));
}

void NotesLogic::deleteNote(const QString &id, Done done)
{
    notesService.deleteNote(id, thenListAgain(std::move(done)));
}

void NotesLogic::searchNotes(const QString &keyword)
{
    // Recorded first, because listAgain reads both filters from the state: with group g1 chosen,
    // searching "tea" lists the notes of g1 that match.
    state.keyword.set(keyword);
    listAgain();
}

void NotesLogic::filterNotesByGroup(const QString &groupId)
{
    state.groupId.set(groupId.isEmpty() ? QString(kAllGroups) : groupId);
    listAgain();
}

void NotesLogic::changeNoteGroup(Ptr note, const QString &groupId, Done done)
{
    // A copy, so the listed note keeps its group when the write fails.
    auto moved = std::make_shared<NoteModel>(*note);
    moved->groupId = groupId;
    // The list is fetched again after the write, so with g1 listed a note moved to g2 drops out of
    // view.
    updateNote(std::move(moved), std::move(done));
}

bool NotesLogic::addGroup(const QString &name, Done done)
{
    if (name.isEmpty())
        return false;
    auto group = std::make_shared<NoteGroupModel>();
    group->id = newId();
    group->name = name;
    group->createdAt = QDateTime::currentDateTime();
    group->updatedAt = group->createdAt;
    noteGroupsService.addGroup(std::move(group), SaveFailure::told(std::move(done)));
    return true;
}

void NotesLogic::renameGroup(GroupPtr group, const QString &name, Done done)
{
    // done is not called in this case, so a caller must not wait for it.
    if (name.isEmpty())
        return;
    group->name = name;
    noteGroupsService.updateGroup(std::move(group), SaveFailure::told(std::move(done)));
}

bool NotesLogic::groupHasNotes(const QString &id) const
{
    // The stored notes are asked and not the listed ones, because the list may be narrowed by
    // keyword or group and hide a note of this group.
    const QList<Ptr> stored = notesService.storedNotes();
    return std::any_of(stored.begin(), stored.end(), [&id](const Ptr &note) { return note->groupId == id; });
}

bool NotesLogic::deleteGroup(const QString &id, Done done)
{
    if (groupHasNotes(id))
        return false;
    noteGroupsService.deleteGroup(id, SaveFailure::told(std::move(done)));
    // True means the deletion was handed over; whether it succeeded is told to done.
    return true;
}
