/*
 * Builds the drop-down list from the loaded groups in their stored order, with the "all" value
 * first under the caller's wording.
 */
#include "view/desktop/notes/note_group_entries.h"

#include "core/logic/note_groups/note_groups_state.h"
#include "view/desktop/notes/notes_logic.h"

QList<HintComboBox::Entry> noteGroupEntries(const NoteGroupsState &groups, const QString &firstText)
{
    QList<HintComboBox::Entry> entries{{firstText, QString(NotesLogic::kAllGroups)}};
    for (const auto &group : groups.noteGroups.value())
        entries.append({group->name, group->id});
    return entries;
}
