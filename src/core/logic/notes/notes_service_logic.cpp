/*
 * Stores notes and fills the one list the notes page shows, either with all notes, newest first,
 * or with a selection in key order. A successful write reloads all notes, which replaces a
 * selection shown before it. Selections are taken from the collection, not from the list, so one
 * search never narrows the result of another. Until the collection is open, the queries return a
 * failure and leave the list alone.
 */
#include "core/logic/notes/notes_service_logic.h"

#include "core/common/auto_sync_cloud.h"
#include "core/common/locator.h"
#include "core/logic/repository/first_by_key.h"

#include <functional>

namespace {

const QString collection = QString::fromLatin1(NotesServiceLogic::collectionName);
const QString allGroups = QStringLiteral("all");

// Loads into the registered state, not into this object: a repository that the locator drops
// is gone before its load completes.
void loadAllNotes(NotesState &state)
{
    RecordBox<NoteModel>::open(collection, [&state](Result<RecordBox<NoteModel>> box) {
        if (!box)
            return ErrorHook::report(box.error());
        state.fetchNotes(box.value());
    });
}

bool containsKeyword(const NoteModel &note, const QString &keyword)
{
    return note.title.contains(keyword) || note.plainText.contains(keyword);
}

} // namespace

NotesServiceLogic::NotesServiceLogic() : state(Locator::put<NotesState>()), m_box(collection)
{
    // Set before any write, since a write's callback carries a copy of this handle with its
    // mirror. A failed write then restores the listed rows it touched, undoing what a caller
    // changed in place.
    m_box.mirror(state.notes, &NoteModel::id);
    loadAllNotes(state);
}

void NotesServiceLogic::onInit()
{
    initBox();
}

void NotesServiceLogic::initBox()
{
    m_box.openThen([this] { reload(); });
}

void NotesServiceLogic::reload()
{
    state.fetchNotes(m_box);
}

void NotesServiceLogic::addNote(Ptr note, Done done)
{
    const QString key = note->id;
    m_box.put(key, std::move(note), [this] { reload(); AutoSyncCloud::run(); }, std::move(done));
}

void NotesServiceLogic::updateNote(Ptr note, Done done)
{
    raiseVersion(*note);
    addNote(std::move(note), std::move(done));
}

void NotesServiceLogic::mergeNotes(const QList<Ptr> &notes, Done done)
{
    // Has to come before putAll, which copies the records: a version raised later would not reach
    // the collection.
    for (const Ptr &note : notes)
        raiseVersion(*note);
    m_box.putAll(notes, &NoteModel::id, [this] { reload(); AutoSyncCloud::run(); }, std::move(done));
}

// A listed record's version + 1 becomes the version.
void NotesServiceLogic::raiseVersion(NoteModel &note) const
{
    if (const Ptr listed = getNoteById(note.id))
        note.version = listed->version + 1;
}

void NotesServiceLogic::deleteNote(const QString &id, Done done)
{
    m_box.remove(id, [this] { reload(); }, std::move(done));
}

NotesServiceLogic::Ptr NotesServiceLogic::getNoteById(const QString &id) const
{
    return firstByKey(state.notes.value(), &NoteModel::id, id);
}

Status NotesServiceLogic::fetchNotesByKeyword(const QString &keyword)
{
    if (keyword.isEmpty())
        return showAll();
    // The filter may hold keyword by reference because showSelected is done with it when it
    // returns.
    return showSelected([&keyword](const NoteModel &note) { return containsKeyword(note, keyword); });
}

Status NotesServiceLogic::fetchNotesByGroupId(const QString &groupId)
{
    if (groupId.isEmpty() || groupId == allGroups)
        return showAll();
    // An open but empty collection counts as success. A closed one also gives an empty all(), so
    // isOpen is asked first and the closed case goes on to showSelected, which reports the
    // failure.
    if (m_box.isOpen() && m_box.all().isEmpty())
        return {};
    return showSelected([&groupId](const NoteModel &note) { return note.groupId == groupId; });
}

Status NotesServiceLogic::fetchNotesByGroupAndKeyword(const QString &groupId, const QString &keyword)
{
    const bool anyGroup = groupId.isEmpty() || groupId == allGroups;
    // With both filters empty this still ends in showAll, by way of the keyword query.
    if (anyGroup)
        return fetchNotesByKeyword(keyword);
    if (keyword.isEmpty())
        return fetchNotesByGroupId(groupId);
    return showSelected([&groupId, &keyword](const NoteModel &note) {
        return note.groupId == groupId && containsKeyword(note, keyword);
    });
}

QList<NotesServiceLogic::Ptr> NotesServiceLogic::storedNotes() const
{
    return m_box.all();
}

Status NotesServiceLogic::showAll()
{
    if (Status open = m_box.checkOpen(); !open)
        return open;
    reload();
    return {};
}

Status NotesServiceLogic::showSelected(const std::function<bool(const NoteModel &)> &keep)
{
    if (Status open = m_box.checkOpen(); !open)
        return open;
    QList<Ptr> notes;
    // all() returns a new list of copies that lives as long as the loop, so pointers can be moved
    // out of it without touching the collection.
    for (Ptr &note : m_box.all()) {
        if (keep(*note))
            notes.append(std::move(note));
    }
    state.notes.assign(std::move(notes));
    state.notes.refresh();
    return {};
}
