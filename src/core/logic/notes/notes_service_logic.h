#pragma once

#include "core/logic/notes/notes_state.h"
#include "core/logic/repository/record_box.h"
#include "core/model/note_model.h"

#include <QString>

#include <functional>
#include <memory>

// The repository of the notes (collection "notes", keyed by id).
class NotesServiceLogic
{
public:
    static constexpr char collectionName[] = "notes";
    using Ptr = std::shared_ptr<NoteModel>;
    using Done = StoreBox::Done;

    // Starts a load of all notes into the registered state: every note repository built, also
    // one the locator drops, resets the notes page to all notes.
    NotesServiceLogic();

    void onInit();

    // Each of these reloads all notes, newest first; add and update start the backup check.
    void addNote(Ptr note, Done done = {});
    // A listed note's version + 1 becomes the version.
    void updateNote(Ptr note, Done done = {});
    // A restored backup's records in one write: a stored id is updated as by updateNote, the
    // others are added.
    void mergeNotes(const QList<Ptr> &notes, Done done);
    void deleteNote(const QString &id, Done done = {});
    Ptr getNoteById(const QString &id) const;

    // Empty: all notes, sorted. Else the stored notes whose title or plainText contains the
    // keyword (case-sensitive), in key order.
    Status fetchNotesByKeyword(const QString &keyword);
    // "" or "all": all notes, sorted. Else the stored notes of the group, in key order; an
    // empty collection leaves the list as it is.
    Status fetchNotesByGroupId(const QString &groupId);
    // Both filters at once: the stored notes of the group ("" or "all": any) that contain the
    // keyword, in key order; with neither, all notes sorted.
    Status fetchNotesByGroupAndKeyword(const QString &groupId, const QString &keyword);
    // Every stored note in key order, whatever the list shows; empty before the collection is open.
    QList<Ptr> storedNotes() const;

    NotesState &state;

private:
    void raiseVersion(NoteModel &note) const;
    void initBox();
    void reload();
    Status showAll();
    Status showSelected(const std::function<bool(const NoteModel &)> &keep);

    RecordBox<NoteModel> m_box;
};
