#pragma once

#include "core/model/note_model.h"

#include <QAbstractListModel>

#include <memory>

class NotesState;

// The cards of the note grid: the card that adds a note, then one per listed note, following
// the listed notes.
class NoteCardModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit NoteCardModel(NotesState &notes, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // None for the add card.
    std::shared_ptr<NoteModel> noteAt(int row) const;
    static bool isAddCard(int row) { return row == 0; }

private:
    NotesState &m_notes;
};
