#pragma once

#include "core/model/note_model.h"
#include "view/desktop/notes/notes_page_state.h"

#include <QListView>

#include <memory>

class NoteCardModel;
class NotesState;

// The grid of note cards: four columns, each card twice as wide as high, the add card first.
class NoteGrid : public QListView
{
    Q_OBJECT
public:
    static constexpr int kColumns = 4;

    NoteGrid(NotesState &notes, NotesPageState &pageState, QWidget *parent = nullptr);

    NoteCardModel *cards() const { return m_cards; }
    // Where a card is drawn, for clicks in tests and tools.
    QRect cardRect(int row) const;

signals:
    void addRequested();
    void openRequested(std::shared_ptr<NoteModel> note);
    void optionsRequested(std::shared_ptr<NoteModel> note);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void fitColumns();

    NoteCardModel *m_cards;
    NotesPageState &m_pageState;
};
