#pragma once

#include "base/result.h"
#include "core/model/note_group_model.h"
#include "core/model/note_model.h"
#include "view/desktop/notes/notes_view_state.h"

#include <QString>

#include <functional>
#include <memory>

class NoteGroupsServiceLogic;
class NotesServiceLogic;

// The notes page's controller: which notes are listed, which one is open, and the changes of
// notes and note groups the page starts.
class NotesLogic
{
public:
    using Ptr = std::shared_ptr<NoteModel>;
    using GroupPtr = std::shared_ptr<NoteGroupModel>;
    using Done = std::function<void(Status)>;

    static constexpr char kNewTitle[] = "新建笔记";
    static constexpr QLatin1StringView kAllGroups{"all"};
    enum Type : qint64 { RichText = 0, Markdown = 1 };

    NotesLogic();

    void openEditor(Ptr note);
    void closeEditor();
    // Not stored: the editor stores it when it is left.
    Ptr createNewNote(qint64 type) const;

    // Each lists the notes of the current group and keyword again once the store is done.
    void updateNote(Ptr note, Done done = {});
    void deleteNote(const QString &id, Done done = {});
    // Both record what they list by, and each filter applies within the other.
    void searchNotes(const QString &keyword);
    void filterNotesByGroup(const QString &groupId);
    // Keeps updatedAt: moving a note is no edit of it.
    void changeNoteGroup(Ptr note, const QString &groupId, Done done = {});

    // False for an empty name, which adds nothing.
    bool addGroup(const QString &name, Done done = {});
    // An empty name stores nothing.
    void renameGroup(GroupPtr group, const QString &name, Done done = {});
    // False, and nothing removed, while any stored note names the group.
    bool deleteGroup(const QString &id, Done done = {});
    bool groupHasNotes(const QString &id) const;

    NotesViewState state;
    NotesServiceLogic &notesService;
    NoteGroupsServiceLogic &noteGroupsService;

private:
    void listAgain();
    Done thenListAgain(Done done);
};
