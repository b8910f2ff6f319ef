#pragma once

#include "view/desktop/notes/notes_page_state.h"

#include <QPointer>
#include <QWidget>

class NoteListView;
class NotesLogic;
class QVBoxLayout;

// The page of "/note": the note list, or while a note is open the editor of its type.
class NotesPage : public QWidget
{
    Q_OBJECT
public:
    // Clear of the window's caption.
    static constexpr int kTopMargin = 40;
    static constexpr int kMargin = 16;

    explicit NotesPage(QWidget *parent = nullptr);

    NotesLogic &logic() const { return m_logic; }
    NotesPageState &pageState() { return m_pageState; }
    // Exactly one of these is shown.
    NoteListView *listView() const;
    QWidget *editor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    NotesLogic &m_logic;
    NotesPageState m_pageState;
    QVBoxLayout *m_layout;
    QPointer<NoteListView> m_list;
    QPointer<QWidget> m_editor;
};
