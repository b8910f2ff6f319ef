/*
 * Replaces the note list with every record of a box, newest first.
 */
#include "core/logic/notes/notes_state.h"

#include <algorithm>

void NotesState::fetchNotes(const RecordBox<NoteModel> &box)
{
    QList<std::shared_ptr<NoteModel>> sorted = box.all();
    // Stable, so notes with the same updatedAt stay in key order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a->updatedAt > b->updatedAt; });
    notes.assign(std::move(sorted));
    notes.refresh();
}
