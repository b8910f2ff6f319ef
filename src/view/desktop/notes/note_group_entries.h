#pragma once

#include "view/desktop/hosts/add/hint_combo_box.h"

class NoteGroupsState;

// The entries of a note-group drop-down: "all" with `firstText`, then each group by its name.
QList<HintComboBox::Entry> noteGroupEntries(const NoteGroupsState &groups, const QString &firstText);
