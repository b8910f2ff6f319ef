/*
 * Keeps the title side of an open note and decides when the note is written. Title edits go
 * straight into the shared note, while the body stays in the subclass until save() calls
 * writeBody(). The back arrow, a subclass destructor and the application's quit all end in save(),
 * and each looks at m_saved first, so a write under way or done is not started twice. From there
 * NotesLogic takes the note and reports the result through the callback.
 */
#include "view/desktop/notes/widget/note_editor_frame.h"

#include "core/common/locator.h"
#include "view/look/icon_button.h"
#include "view/desktop/notes/notes_logic.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kBackSize = 36;
} // namespace

// m_note is declared before the other members, so their initializers read the title through it
// once the parameter has been moved from. m_storedTitle is a copy because the note's own title
// follows the typing.
NoteEditorFrame::NoteEditorFrame(std::shared_ptr<NoteModel> note, QWidget *parent)
    : QWidget(parent),
      m_note(std::move(note)),
      m_storedTitle(m_note->title),
      m_back(new IconButton(QStringLiteral("arrow_back"), QSize(kBackSize, kBackSize), this)),
      m_title(new QLineEdit(m_note->title)),
      m_body(new QVBoxLayout)
{
    m_back->setColors(QColor(), QColor(128, 128, 128, 50));
    m_back->setToolTip(tr("保存并返回"));
    m_title->setPlaceholderText(tr(kTitleHint));
    m_title->setFrame(false);
    m_title->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; }"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(kTitlePixelSize);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, kCaptionRoom, 0);
    bar->addWidget(m_back);
    bar->addWidget(m_title, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addLayout(m_body, 1);
    m_body->setContentsMargins(0, 0, 0, 0);

    connect(m_title, &QLineEdit::textChanged, this, [this](const QString &text) { m_note->title = text; });
    connect(m_back, &IconButton::clicked, this, &NoteEditorFrame::back);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &NoteEditorFrame::saveBeforeQuit);
}

void NoteEditorFrame::focusOn(QWidget *bodyEditor)
{
    if (!m_note->content.isEmpty())
        return setFocusProxy(bodyEditor);
    // An empty note starts in the title with its text selected, so the first key replaces it.
    setFocusProxy(m_title);
    m_title->selectAll();
}

bool NoteEditorFrame::changed() const
{
    return m_note->title != m_storedTitle || bodyChanged();
}

// Closes once the note is stored; a failed write is told and leaves the editor open with the
// text, to be saved again.
void NoteEditorFrame::back()
{
    if (m_saved)
        return;
    // The result may arrive after the editor is gone, hence the guarded pointer.
    save([editor = QPointer(this)](Status stored) {
        if (!editor)
            return;
        if (!stored) {
            // save() set the flag before the write began; clearing it lets a later attempt
            // through.
            editor->m_saved = false;
            return;
        }
        if (NotesLogic *logic = Locator::find<NotesLogic>())
            logic->closeEditor();
    });
}

void NoteEditorFrame::save(std::function<void(Status)> done)
{
    NotesLogic *logic = Locator::find<NotesLogic>();
    if (!logic)
        return;
    m_saved = true;
    writeBody();
    m_note->updatedAt = QDateTime::currentDateTime();
    logic->updateNote(m_note, std::move(done));
}

void NoteEditorFrame::saveIfChanged()
{
    if (!m_saved && changed())
        save();
}

// The event loop has ended: the store's write runs in a loop of its own, for a bounded time.
void NoteEditorFrame::saveBeforeQuit()
{
    if (m_saved || !changed())
        return;
    QEventLoop loop;
    // The write may finish after the wait gave up, when the loop is gone.
    QPointer<QEventLoop> waiting(&loop);
    // Shared with the callback, which may outlive this function.
    auto finished = std::make_shared<bool>(false);
    save([waiting, finished](Status) {
        *finished = true;
        if (waiting)
            waiting->quit();
    });
    // The write may have finished inside save(). Quitting a loop that is not running yet has no
    // effect, so exec() would then wait the full 2000 ms.
    if (!*finished) {
        QTimer::singleShot(kQuitWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
}
