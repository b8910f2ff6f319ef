#pragma once

#include "core/common/observable.h"
#include "core/model/note_model.h"

#include <QString>

#include <memory>

// The notes page's view state. It belongs to NotesLogic, so the group filter and the search
// text are still there when the page is built again.
class NotesViewState
{
public:
    // The group whose notes are listed; "" and "all" list every note.
    Observable<QString> groupId;
    Observable<QString> keyword;
    // The note open in an editor, or open last.
    Observable<std::shared_ptr<NoteModel>> current;
    Observable<bool> editing{false};
};
