/*
 * Declares the list half of the notes page: a filter bar over the card grid, both driven by a
 * NotesLogic and a page state that the caller owns.
 */
#pragma once

#include "core/model/note_model.h"
#include "view/desktop/notes/notes_page_state.h"

#include <QWidget>

#include <memory>

class HintComboBox;
class IconButton;
class NoteGrid;
class NotesLogic;
class QLineEdit;

// The note list: the bar with the search field, the group selector and the group buttons,
// over the grid of cards.
class NoteListView : public QWidget
{
    Q_OBJECT
public:
    static constexpr char kSearchHint[] = "搜索框";
    // The label of the selector's first entry; its value is NotesLogic::kAllGroups.
    static constexpr char kAllGroups[] = "全部分组";
    static constexpr char kNoGroup[] = "无分组";
    static constexpr char kRichText[] = "富文本";
    static constexpr char kMarkdown[] = "MarkDown";
    static constexpr char kChangeGroup[] = "更改分组";
    static constexpr char kLock[] = "锁定";
    static constexpr char kLockTitle[] = "该功能内部测试中";
    static constexpr char kLockText[] = "提示";
    static constexpr char kDelete[] = "删除";
    static constexpr int kGroupsWidth = 180;
    static constexpr int kButtonSize = 36;

    // Both references are kept, the page state by the grid, and must outlive the view.
    NoteListView(NotesLogic &logic, NotesPageState &pageState, QWidget *parent = nullptr);

    QLineEdit *search() const { return m_search; }
    HintComboBox *groups() const { return m_groups; }
    IconButton *addGroupButton() const { return m_addGroup; }
    IconButton *manageGroupsButton() const { return m_manageGroups; }
    NoteGrid *grid() const { return m_grid; }

    // Offers the two note types and opens an editor on a new note of the chosen one.
    void showAddSheet();
    // Offers the actions for one note; nothing happens to it until an entry is chosen.
    void showNoteOptions(std::shared_ptr<NoteModel> note);

private:
    // Runs again whenever the groups change and keeps the current filter selected.
    void fillGroups();

    NotesLogic &m_logic;
    QLineEdit *m_search;
    HintComboBox *m_groups;
    IconButton *m_addGroup;
    IconButton *m_manageGroups;
    NoteGrid *m_grid;
};
