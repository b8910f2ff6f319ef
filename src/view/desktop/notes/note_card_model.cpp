/*
 * Presents the shared note list as a flat list model shifted by one row, since row 0 is the add
 * card. It copies nothing: each call reads the list held by NotesState, which must outlive the
 * model.
 */
#include "view/desktop/notes/note_card_model.h"

#include "core/logic/notes/notes_state.h"

NoteCardModel::NoteCardModel(NotesState &notes, QObject *parent) : QAbstractListModel(parent), m_notes(notes)
{
    connect(&m_notes.notes, &ObservableBase::changed, this, [this] {
        // The signal does not say what changed, so views are told to read all rows again.
        beginResetModel();
        endResetModel();
    });
}

int NoteCardModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children. An empty list still yields one row, the add card.
    return parent.isValid() ? 0 : int(m_notes.notes.size()) + 1;
}

QVariant NoteCardModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const std::shared_ptr<NoteModel> note = noteAt(index.row());
    return note ? QVariant(note->title) : QVariant();
}

std::shared_ptr<NoteModel> NoteCardModel::noteAt(int row) const
{
    if (isAddCard(row) || row < 0 || row > m_notes.notes.size())
        return nullptr;
    // With 3 notes, rows 1 to 3 map to positions 0 to 2, which is why the check above admits a row
    // equal to the size.
    return m_notes.notes.at(row - 1);
}
