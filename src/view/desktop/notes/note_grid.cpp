/*
 * Lays the note cards out in a wrapping list view and turns mouse events into signals. Resizing
 * recomputes the grid cell, releasing the left button on a card emits one of three requests, and
 * moving the mouse records the hovered card in the page state shared with the page.
 */
#include "view/desktop/notes/note_grid.h"

#include "view/desktop/notes/note_card_delegate.h"
#include "view/desktop/notes/note_card_model.h"

#include <QMouseEvent>
#include <QScrollBar>

NoteGrid::NoteGrid(NotesState &notes, NotesPageState &pageState, QWidget *parent)
    : QListView(parent), m_cards(new NoteCardModel(notes, this)), m_pageState(pageState)
{
    setModel(m_cards);
    setItemDelegate(new NoteCardDelegate(this));
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, mouseMoveEvent would arrive only while a button is held, and hovering
    // would go unnoticed.
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page's colour wash shows through between the cards.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
}

QRect NoteGrid::cardRect(int row) const
{
    return NoteCardDelegate::cardRect(visualRect(m_cards->index(row)));
}

void NoteGrid::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    fitColumns();
}

void NoteGrid::fitColumns()
{
    // The scroll bar's room is always kept, so the columns do not jump when it appears.
    const int width = viewport()->width() - (verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width());
    // A usable width of 986 gives cells of 246; with a gap of 16 the card is 230 wide and 115
    // high, in a cell 131 high. The lower bound keeps the division from giving 0 in a very narrow
    // view.
    const int cell = std::max(1, width / kColumns);
    const int cardWidth = cell - NoteCardDelegate::kGap;
    const QSize grid(cell, cardWidth / 2 + NoteCardDelegate::kGap);
    // Setting the grid size lays the view out again, which can bring another resize, so an
    // unchanged size is not set.
    if (gridSize() != grid)
        setGridSize(grid);
}

void NoteGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // The cell is larger than the card, so a click in the gap between cards is dropped here.
    if (!index.isValid() || !NoteCardDelegate::cardRect(visualRect(index)).contains(event->position().toPoint()))
        return;
    // The add card stands for no note and has to be handled before noteAt is asked.
    if (NoteCardModel::isAddCard(index.row()))
        return emit addRequested();
    const std::shared_ptr<NoteModel> note = m_cards->noteAt(index.row());
    // The options area is tested first; the rest of the card opens the note.
    if (NoteCardDelegate::optionsRect(visualRect(index)).contains(event->position().toPoint()))
        emit optionsRequested(note);
    else
        emit openRequested(note);
}

void NoteGrid::mouseMoveEvent(QMouseEvent *event)
{
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        m_pageState.hoveredCard.clear();
    else if (NoteCardModel::isAddCard(index.row()))
        m_pageState.hoveredCard = QString::fromLatin1(NotesPageState::kAddCard);
    else
        m_pageState.hoveredCard = m_cards->noteAt(index.row())->id;
}

void NoteGrid::leaveEvent(QEvent *event)
{
    QListView::leaveEvent(event);
    m_pageState.hoveredCard.clear();
}
