/*
 * Turns the stored Delta into a text document for editing and back into a Delta on saving. The
 * document's modified flag is what tells the frame that the body changed, so it is reset once
 * loading is complete. Content that was not edited is left as it was stored.
 */
#include "view/desktop/notes/widget/note_editor_page.h"

#include "core/common/toast.h"
#include "view/desktop/notes/widget/delta_converter.h"
#include "view/desktop/notes/widget/rich_text_edit.h"
#include "view/desktop/notes/widget/rich_text_highlighter.h"
#include "view/desktop/notes/widget/rich_text_toolbar.h"

#include <QTextDocument>
#include <QVBoxLayout>

NoteEditorPage::NoteEditorPage(std::shared_ptr<NoteModel> note, QWidget *parent)
    : NoteEditorFrame(std::move(note), parent), m_edit(new RichTextEdit), m_toolbar(new RichTextToolbar(m_edit))
{
    body()->addWidget(m_toolbar);
    body()->addWidget(m_edit, 1);
    // Filled apart from the view, which would otherwise lay out again after every insert.
    auto *document = new QTextDocument(m_edit);
    QFont font = m_edit->font();
    font.setPixelSize(kFontPixelSize);
    document->setDefaultFont(font);
    const QString &content = this->note()->content;
    if (!content.isEmpty()) {
        const Result<QJsonArray> ops = DeltaConverter::parse(content);
        if (ops) {
            DeltaConverter::load(*document, ops.value());
        } else {
            qWarning().noquote() << "A rich-text note does not hold a Delta:" << ops.error();
            document->setPlainText(content);
            Toast::show(tr(kInvalidTitle), tr(kInvalidText), Toast::Kind::Warning);
        }
        // Set for unreadable content too, so saving a new title alone does not replace it with a
        // conversion of the plain text.
        m_keepsContent = true;
    }
    new RichTextHighlighter(document);
    m_edit->setDocument(document);
    m_edit->setFrameShape(QFrame::NoFrame);
    // Without this, undo could take back the loading itself.
    m_edit->document()->clearUndoRedoStacks();
    m_edit->document()->setModified(false);
    focusOn(m_edit);
}

NoteEditorPage::~NoteEditorPage()
{
    saveIfChanged();
}

bool NoteEditorPage::bodyChanged() const
{
    return m_edit->document()->isModified();
}

void NoteEditorPage::writeBody()
{
    NoteModel &note = *this->note();
    // A note that was empty at opening does not take this path and gets a Delta even when the body
    // is untouched. Otherwise an unedited body only has its plain text derived again, provided the
    // content parses.
    if (m_keepsContent && !bodyChanged()) {
        if (const Result<QJsonArray> ops = DeltaConverter::parse(note.content))
            note.plainText = DeltaConverter::plainText(ops.value());
        return;
    }
    const QJsonArray ops = DeltaConverter::toDelta(*m_edit->document());
    note.content = DeltaConverter::toJson(ops);
    note.plainText = DeltaConverter::plainText(ops);
}
