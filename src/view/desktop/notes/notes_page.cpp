/*
 * Shows either the note list or an editor, following two observables in NotesLogic. Any change of
 * the current note or of the editing flag runs rebuild, which keeps a fitting editor and otherwise
 * replaces the view. The logic comes from the Locator and outlasts the views, so filters and the
 * open note survive a rebuild.
 */
#include "view/desktop/notes/notes_page.h"

#include "core/common/locator.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/notes/note_list_view.h"
#include "view/desktop/notes/notes_logic.h"
#include "view/desktop/notes/widget/note_editor_markdown_page.h"
#include "view/desktop/notes/widget/note_editor_page.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kWashAlpha = 18;
} // namespace

NotesPage::NotesPage(QWidget *parent)
    : QWidget(parent), m_logic(Locator::getOrPut<NotesLogic>()), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(kMargin, kTopMargin, kMargin, kMargin);
    connect(&m_logic.state.editing, &ObservableBase::changed, this, &NotesPage::rebuild);
    connect(&m_logic.state.current, &ObservableBase::changed, this, &NotesPage::rebuild);
    // Shows the state as it is now; a note may already be open when the page is created.
    rebuild();
}

void NotesPage::rebuild()
{
    const NotesLogic::Ptr note = m_logic.state.current.value();
    // An editor needs the flag, a note and one of the two known types; anything else falls back to
    // the list.
    const bool editing = m_logic.state.editing.value() && note
                         && (note->type == NotesLogic::RichText || note->type == NotesLogic::Markdown);
    // The editor shown stays while only a title or the same note is set again.
    if (editing && m_editor && m_editor->property("noteId").toString() == note->id)
        return;
    // Later: the switch often comes from a click inside the view that goes.
    for (QWidget *old : {static_cast<QWidget *>(m_list), m_editor.data()}) {
        if (old) {
            // Deletion waits for the event loop, so the old view is hidden and taken out of the
            // layout to make room for the new one.
            old->hide();
            m_layout->removeWidget(old);
            old->deleteLater();
        }
    }
    // The QPointers would become null only at the real deletion; clearing them now keeps listView
    // and editor from returning a view that is on its way out.
    m_list = nullptr;
    m_editor = nullptr;
    if (!editing) {
        m_list = new NoteListView(m_logic, m_pageState);
        m_layout->addWidget(m_list);
        return;
    }
    if (note->type == NotesLogic::RichText)
        m_editor = new NoteEditorPage(note);
    else
        m_editor = new NoteEditorMarkdownPage(note);
    // This is what the check at the top compares; without it, setting the same note again would
    // replace the editor.
    m_editor->setProperty("noteId", note->id);
    m_layout->addWidget(m_editor);
    m_editor->setFocus();
}

void NotesPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient wash(rect().topLeft(), rect().bottomRight());
    QColor from = QColor::fromRgba(CustomAppTheme::kPrimary);
    QColor to = QColor::fromRgba(CustomAppTheme::kSecondary);
    // An alpha of 18 out of 255 is about 7 percent, so the gradient only tints the background.
    from.setAlpha(kWashAlpha);
    to.setAlpha(kWashAlpha);
    wash.setColorAt(0, from);
    wash.setColorAt(1, to);
    painter.fillRect(rect(), wash);
}

NoteListView *NotesPage::listView() const
{
    return m_list;
}

QWidget *NotesPage::editor() const
{
    return m_editor;
}
