/*
 * Pairs the source editor with its preview and stores the source as both the note's content and
 * its plain text. Typing restarts a single-shot timer, whose timeout renders the preview and
 * renews the folds.
 */
#include "view/desktop/notes/widget/note_editor_markdown_page.h"

#include "view/desktop/notes/widget/markdown_preview.h"
#include "view/desktop/notes/widget/markdown_source_editor.h"

#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

NoteEditorMarkdownPage::NoteEditorMarkdownPage(std::shared_ptr<NoteModel> note, QWidget *parent)
    : NoteEditorFrame(std::move(note), parent),
      m_source(new MarkdownSourceEditor),
      m_preview(new MarkdownPreview),
      m_render(new QTimer(this))
{
    auto *halves = new QSplitter(Qt::Horizontal);
    halves->addWidget(m_source);
    halves->addWidget(m_preview);
    halves->setChildrenCollapsible(false);
    halves->setSizes({1, 1});
    body()->addWidget(halves, 1);

    m_source->setSource(this->note()->content);
    // Read back from the editor, since source() has line feeds only and other line ends in the
    // content would count as a change.
    m_storedSource = m_source->source();
    m_render->setSingleShot(true);
    m_render->setInterval(kRenderDelayMs);
    connect(m_render, &QTimer::timeout, this, &NoteEditorMarkdownPage::renderNow);
    // Keys at 0, 100 and 200 ms cause one rendering, at 350 ms.
    connect(m_source, &QsciScintilla::textChanged, m_render, qOverload<>(&QTimer::start));
    renderNow();
    focusOn(m_source);
}

NoteEditorMarkdownPage::~NoteEditorMarkdownPage()
{
    // Must run here: in the base destructor bodyChanged() and writeBody() would no longer reach
    // this class.
    saveIfChanged();
}

void NoteEditorMarkdownPage::renderNow()
{
    m_render->stop();
    m_preview->render(m_source->source());
    m_source->updateFolds();
}

bool NoteEditorMarkdownPage::bodyChanged() const
{
    return m_source->source() != m_storedSource;
}

void NoteEditorMarkdownPage::writeBody()
{
    const QString text = m_source->source();
    note()->content = text;
    note()->plainText = text;
}
