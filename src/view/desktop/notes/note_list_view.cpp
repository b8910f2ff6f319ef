/*
 * Builds the bar and the card grid and connects them to NotesLogic. Search text and group choice
 * go to the logic, which fetches the list anew, while the grid's signals open an editor or a
 * bottom sheet of actions. The view keeps no filter of its own: it reads keyword and group from
 * the logic's state, so a newly built view shows the filter that is in force.
 */
#include "view/desktop/notes/note_list_view.h"

#include "core/common/toast.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"
#include "view/common/material_icon.h"
#include "view/look/icon_button.h"
#include "view/desktop/hosts/add/hint_combo_box.h"
#include "view/desktop/notes/note_bottom_sheet.h"
#include "view/desktop/notes/note_change_group_dialog.h"
#include "view/desktop/notes/note_delete_dialog.h"
#include "view/desktop/notes/note_grid.h"
#include "view/desktop/notes/note_group_add_dialog.h"
#include "view/desktop/notes/note_group_entries.h"
#include "view/desktop/notes/note_groups_manager.h"
#include "view/desktop/notes/notes_logic.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kIconSize = 18;
constexpr int kSpacing = 8;
} // namespace

NoteListView::NoteListView(NotesLogic &logic, NotesPageState &pageState, QWidget *parent)
    : QWidget(parent),
      m_logic(logic),
      m_search(new QLineEdit),
      m_groups(new HintComboBox(tr(kNoGroup))),
      m_addGroup(new IconButton(QStringLiteral("add"), QSize(kButtonSize, kButtonSize), this)),
      m_manageGroups(new IconButton(QStringLiteral("edit"), QSize(kButtonSize, kButtonSize), this)),
      m_grid(new NoteGrid(logic.notesService.state, pageState))
{
    m_search->setPlaceholderText(tr(kSearchHint));
    m_search->addAction(MaterialIcon::icon(QStringLiteral("search"), palette().color(QPalette::PlaceholderText), kIconSize),
                        QLineEdit::LeadingPosition);
    // Set before textChanged is connected, so restoring the keyword does not start a search.
    m_search->setText(m_logic.state.keyword.value());
    m_groups->setFixedWidth(kGroupsWidth);
    const QColor hover(128, 128, 128, 50);
    m_addGroup->setColors(QColor(), hover);
    m_manageGroups->setColors(QColor(), hover);
    m_addGroup->setToolTip(tr(NoteGroupAddDialog::kTitle));
    m_manageGroups->setToolTip(tr(NoteGroupsManager::kTitle));

    auto *bar = new QHBoxLayout;
    bar->setSpacing(kSpacing);
    bar->addWidget(m_search, 1);
    bar->addWidget(m_groups);
    bar->addWidget(m_addGroup);
    bar->addWidget(m_manageGroups);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);

    // Fills the selector from the groups already loaded; the connection after it covers later
    // changes.
    fillGroups();
    connect(&m_logic.noteGroupsService.state.noteGroups, &ObservableBase::changed, this, &NoteListView::fillGroups);
    // textChanged also fires when the field is cleared, so an empty keyword is passed on and lifts
    // the search.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_logic.searchNotes(text); });
    connect(m_groups, &HintComboBox::valueChosen, this, [this](const QString &value) { m_logic.filterNotesByGroup(value); });
    connect(m_addGroup, &IconButton::clicked, this, [this] { NoteGroupAddDialog::showDialog(m_logic); });
    connect(m_manageGroups, &IconButton::clicked, this, [this] { NoteGroupsManager::showDialog(m_logic); });
    connect(m_grid, &NoteGrid::addRequested, this, &NoteListView::showAddSheet);
    connect(m_grid, &NoteGrid::openRequested, this, [this](std::shared_ptr<NoteModel> note) { m_logic.openEditor(std::move(note)); });
    connect(m_grid, &NoteGrid::optionsRequested, this, &NoteListView::showNoteOptions);
}

void NoteListView::fillGroups()
{
    // The same entries as in the change-group dialog, but here the first one reads as all groups
    // instead of no group.
    m_groups->setEntries(noteGroupEntries(m_logic.noteGroupsService.state, tr(kAllGroups)));
    const QString groupId = m_logic.state.groupId.value();
    // The entries have just been replaced, so the current filter is selected again. Before any
    // filter is chosen the state is empty, which is shown as "all".
    m_groups->showValue(groupId.isEmpty() ? QString(NotesLogic::kAllGroups) : groupId);
}

void NoteListView::showAddSheet()
{
    // The actions capture the logic and not this view, because opening an editor makes the page
    // replace the view.
    NotesLogic &logic = m_logic;
    // The new note is not stored yet; it goes straight to the editor as the current note.
    auto open = [&logic](qint64 type) { logic.openEditor(logic.createNewNote(type)); };
    NoteBottomSheet::show(this, {{tr(kRichText), QStringLiteral("text_fields"), [open] { open(NotesLogic::RichText); }},
                                 {tr(kMarkdown), QStringLiteral("code"), [open] { open(NotesLogic::Markdown); }}});
}

void NoteListView::showNoteOptions(std::shared_ptr<NoteModel> note)
{
    NotesLogic &logic = m_logic;
    // The delete question gets the top-level window as its parent, since the list view can be
    // replaced while the window stays.
    QWidget *window = this->window();
    // Each action that needs the note holds its shared pointer, so the note stays alive while the
    // sheet is open, even if the list is fetched again.
    NoteBottomSheet::show(
        this, {{tr(kChangeGroup), QStringLiteral("folder"), [&logic, note] { NoteChangeGroupDialog::showDialog(logic, note); }},
               {tr(kLock), QStringLiteral("lock"),
                [] { Toast::show(tr(kLockTitle), tr(kLockText), Toast::Kind::Warning); }},
               {tr(kDelete), QStringLiteral("delete"),
                [&logic, note, window] { NoteDeleteDialog::ask(logic, note->id, window); }}});
}
