#pragma once

#include "core/common/observable_list.h"
#include "core/logic/repository/record_box.h"
#include "core/model/note_model.h"

#include <memory>

// The notes the notes page shows: all of them, or those a keyword or group found.
class NotesState
{
public:
    ObservableList<std::shared_ptr<NoteModel>> notes;

    // All notes, newest updatedAt first.
    void fetchNotes(const RecordBox<NoteModel> &box);
};
