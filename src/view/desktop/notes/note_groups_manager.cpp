/*
 * Keeps one row per note group in step with the observable group list. Typing in a row sends a
 * rename through NotesLogic, and the list change that follows comes back to followGroups, which
 * reuses the rows instead of building them again. The names still on their way to the store are
 * remembered in m_unsaved, so a reload does not overwrite them.
 */
#include "view/desktop/notes/note_groups_manager.h"

#include "core/common/toast.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "view/look/icon_button.h"
#include "view/desktop/notes/notes_logic.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kButtonSize = 32;
constexpr int kRowSpacing = 8;
} // namespace

NoteGroupsManager *NoteGroupsManager::showDialog(NotesLogic &logic)
{
    auto *dialog = new NoteGroupsManager(logic);
    dialog->FormDialogFrame::showDialog(kListWidth + 2 * kPadding);
    return dialog;
}

NoteGroupsManager::NoteGroupsManager(NotesLogic &logic)
    : FormDialogFrame(tr(kTitle), QString()), m_logic(logic), m_rows(new QVBoxLayout)
{
    // A click beside the dialog closes it; every change is already stored.
    confirmButton()->hide();
    cancelButton()->hide();
    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addLayout(m_rows);
    listLayout->addStretch();
    m_rows->setSpacing(kRowSpacing);
    auto *scroll = new QScrollArea;
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedSize(kListWidth, kListHeight);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    addWidget(scroll);
    connect(&m_logic.noteGroupsService.state.noteGroups, &ObservableBase::changed, this, &NoteGroupsManager::followGroups);
    // The signal reports later changes only; this call shows the groups that are already loaded.
    followGroups();
}

QLineEdit *NoteGroupsManager::nameField(const QString &groupId) const
{
    // An unknown group gives a null row, and so a null field.
    QWidget *row = m_rowById.value(groupId);
    return row ? row->findChild<QLineEdit *>() : nullptr;
}

// Rows are kept by group, so the field being typed in keeps its focus when a rename reloads
// the list; a field keeps what it was sent to store until that is stored.
void NoteGroupsManager::followGroups()
{
    QHash<QString, QWidget *> rows;
    int position = 0;
    for (const auto &group : m_logic.noteGroupsService.state.noteGroups.value()) {
        // Taking the row out of the old hash leaves there just the rows whose groups are gone;
        // they are deleted after the loop.
        QWidget *row = m_rowById.take(group->id);
        if (!row)
            row = makeRow(group->id);
        auto *field = row->findChild<QLineEdit *>();
        // The stored name is put in only when nobody is typing in the field and no rename of the
        // group is outstanding.
        if (!field->hasFocus() && !m_unsaved.contains(group->id) && field->text() != group->name) {
            const QSignalBlocker quiet(field);
            field->setText(group->name);
        }
        // Inserting a row that is already in the layout moves it, so the rows follow the order of
        // the groups.
        m_rows->insertWidget(position++, row);
        rows.insert(group->id, row);
    }
    qDeleteAll(m_rowById);
    m_rowById = std::move(rows);
}

QWidget *NoteGroupsManager::makeRow(const QString &groupId)
{
    auto *row = new QWidget;
    auto *field = new QLineEdit;
    auto *remove = new IconButton(QStringLiteral("delete"), QSize(kButtonSize, kButtonSize), row);
    remove->setToolTip(tr("删除"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(remove);
    auto rename = [this, groupId, field] {
        // Looked up at every edit, because the list may have been reloaded since the row was made;
        // a group that is gone gives null.
        const auto group = m_logic.noteGroupsService.getGroupById(groupId);
        const QString name = field->text();
        if (!group || name.isEmpty())
            return;
        // Recorded before the rename starts, so the entry is there whenever the answer comes.
        m_unsaved.insert(groupId, name);
        // After typing "a" and then "ab", the answer for "a" finds "ab" recorded and leaves it;
        // the answer for "ab" removes it. The QPointer covers an answer that comes after the
        // dialog has closed.
        m_logic.renameGroup(group, name, [manager = QPointer(this), groupId, name](Status stored) {
            if (manager && stored && manager->m_unsaved.value(groupId) == name)
                manager->m_unsaved.remove(groupId);
        });
    };
    connect(field, &QLineEdit::textEdited, this, rename);
    // Enter sends the text again even if it is unchanged, which retries a rename that failed.
    connect(field, &QLineEdit::returnPressed, this, rename);
    connect(remove, &IconButton::clicked, this, [this, groupId] { deleteGroup(groupId); });
    return row;
}

void NoteGroupsManager::deleteGroup(const QString &groupId)
{
    // False means the group still has notes. A failed write is reported through the logic's own
    // callback instead.
    if (!m_logic.deleteGroup(groupId))
        Toast::show(tr(kRefusedTitle), tr(kRefusedText), Toast::Kind::Error);
}
