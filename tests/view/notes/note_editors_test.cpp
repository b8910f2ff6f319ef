/*
 * Drives the rich text and Markdown editors as a user would, by keys, clicks and toolbar calls,
 * and then compares what reaches the store. A test usually opens an editor on a stored or new
 * note, changes something and calls leave(), which saves through the back arrow and returns the
 * stored record. The remaining tests look at the widgets alone: toolbar order, delayed preview
 * rendering, link opening and heading folds.
 */
#include "view/desktop/notes/widget/note_editor_markdown_page.h"
#include "view/desktop/notes/widget/note_editor_page.h"

#include "core/common/locator.h"
#include "core/logic/notes/notes_service_logic.h"
#include "notes_fixture.h"
#include "view/look/icon_button.h"
#include "view/desktop/notes/notes_logic.h"
#include "view/desktop/notes/widget/markdown_preview.h"
#include "view/desktop/notes/widget/markdown_source_editor.h"
#include "view/desktop/notes/widget/rich_text_edit.h"
#include "view/desktop/notes/widget/rich_text_toolbar.h"
#include "support/recording_opener.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

namespace {

class NoteEditorsTest : public NotesFixture
{
protected:
    // Stores the note first and then adds it again under the same id with its content set. The
    // plain text remains "old plain", which matches no content used here, so a test can tell
    // whether a save has rewritten it.
    std::shared_ptr<NoteModel> richNote(const QString &content)
    {
        auto note = storeNote(QStringLiteral("r"), QStringLiteral("rich"), QStringLiteral("old plain"));
        note->content = content;
        EXPECT_TRUE(wait([&](StoreBox::Done done) { logic->notesService.addNote(note, done); }).ok());
        return logic->notesService.getNoteById(QStringLiteral("r"));
    }
    // The back arrow, then the record as the store has it.
    std::shared_ptr<NoteModel> leave(NoteEditorFrame &editor)
    {
        // The id is taken before back(), so nothing is read from the editor once it has been told
        // to close.
        const QString id = editor.note()->id;
        editor.back();
        settle();
        return stored(id);
    }
};

TEST_F(NoteEditorsTest, TheToolbarHasItsButtonsInOrder)
{
    NoteEditorPage editor(logic->createNewNote(NotesLogic::RichText));
    QStringList icons;
    for (IconButton *button : editor.toolbar()->buttons())
        icons.append(button->iconName());
    // The comparison fixes number and order together, so a button that is added, dropped or moved
    // fails here.
    EXPECT_EQ(icons, (QStringList{"undo", "redo", "format_size", "format_bold", "format_italic", "format_underlined",
                                  "strikethrough_s", "code", "subscript", "superscript", "format_color_text",
                                  "format_color_fill", "format_clear", "title", "format_list_numbered",
                                  "format_list_bulleted", "checklist", "data_object", "format_quote",
                                  "format_indent_increase", "format_indent_decrease", "link", "search",
                                  "content_cut", "content_copy", "content_paste"}));
}

TEST_F(NoteEditorsTest, AnUnchangedDeltaGoesBackVerbatimAndAnEditWritesTheDocument)
{
    // Spacing and key order of its own, which a new serialisation would change.
    const QString content = QStringLiteral(R"([ {"attributes": {"bold": true, "x-y": 1}, "insert": "Hi"}, {"insert": "\n"} ])");
    NoteEditorPage editor(richNote(content));
    const auto saved = leave(editor);
    EXPECT_EQ(saved->content, content);
    // Only the content goes back untouched. The plain text is derived from the delta again and
    // replaces "old plain", and the save raises the version from 0 to 1.
    EXPECT_EQ(saved->plainText, QStringLiteral("Hi\n"));
    EXPECT_EQ(saved->version, 1);

    NoteEditorPage again(saved);
    // textCursor() returns a copy, so the moved cursor has to be set back on the editor. Text
    // typed at the end takes the format of the character before it, which is why " there" joins
    // the bold run and also carries its unknown attribute "x-y".
    QTextCursor cursor = again.edit()->textCursor();
    cursor.movePosition(QTextCursor::End);
    again.edit()->setTextCursor(cursor);
    QTest::keyClicks(again.edit(), QStringLiteral(" there"));
    const auto edited = leave(again);
    EXPECT_EQ(edited->content, QStringLiteral(R"([{"attributes":{"bold":true,"x-y":1},"insert":"Hi there"},{"insert":"\n"}])"));
    EXPECT_EQ(edited->plainText, QStringLiteral("Hi there\n"));
}

TEST_F(NoteEditorsTest, ContentThatIsNoDeltaOpensAsTextAndStaysUnlessEdited)
{
    const QString content = QStringLiteral("plain words, not JSON");
    NoteEditorPage editor(richNote(content));
    // The fixture records a toast as its title and message joined by " / ".
    EXPECT_EQ(toasts, QStringList{QStringLiteral("笔记内容无法解析 / 已按纯文本打开，修改后将以富文本保存")});
    EXPECT_EQ(editor.edit()->toPlainText(), content);
    const auto kept = leave(editor);
    EXPECT_EQ(kept->content, content);
    // There is no delta to derive plain text from, so the old one is kept along with the content.
    EXPECT_EQ(kept->plainText, QStringLiteral("old plain"));

    NoteEditorPage again(kept);
    // A newly opened editor has its cursor at the start, so the character lands in front of the
    // text. One keystroke is enough to replace the unreadable content with a proper delta.
    QTest::keyClicks(again.edit(), QStringLiteral(">"));
    const auto edited = leave(again);
    EXPECT_EQ(edited->content, QStringLiteral(R"([{"insert":">plain words, not JSON\n"}])"));
}

TEST_F(NoteEditorsTest, ToolbarFormatsReachTheSavedDelta)
{
    NoteEditorPage editor(logic->createNewNote(NotesLogic::RichText));
    RichTextEdit *edit = editor.edit();
    RichTextToolbar *toolbar = editor.toolbar();
    QTest::keyClicks(edit, QStringLiteral("Title"));
    // The header applies to the line the cursor is in, so it can be set after the text was typed.
    // It is then reset on the next line, because a new block takes over the format of the one
    // before.
    toolbar->setHeader(2);
    QTest::keyClick(edit, Qt::Key_Return);
    toolbar->setHeader(0);
    toolbar->toggleList(QStringLiteral("check"));
    QTest::keyClicks(edit, QStringLiteral("task"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("next"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The last Return has opened a third, empty check item. Toggling the list off again takes this
    // line out, so "bc" ends up in a plain paragraph.
    toolbar->toggleList(QStringLiteral("check"));
    toolbar->toggleBold();
    QTest::keyClicks(edit, QStringLiteral("b"));
    // Bold has to go off before code goes on, or "c" would carry both.
    toolbar->toggleBold();
    toolbar->toggleCode();
    QTest::keyClicks(edit, QStringLiteral("c"));
    QTextCursor cursor = edit->textCursor();
    // Selects backwards from the end to the start of the line, which covers "b" and "c". The link
    // is added to each run without merging them, since bold and code still differ.
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    toolbar->setLink(QStringLiteral("https://example.com"));
    const auto saved = leave(editor);
    EXPECT_EQ(saved->content.toStdString(),
              R"([{"insert":"Title"},{"attributes":{"header":2},"insert":"\n"},{"insert":"task"},)"
              R"({"attributes":{"list":"unchecked"},"insert":"\n"},{"insert":"next"},{"attributes":{"list":"unchecked"},"insert":"\n"},)"
              R"({"attributes":{"bold":true,"link":"https://example.com"},"insert":"b"},)"
              R"({"attributes":{"code":true,"link":"https://example.com"},"insert":"c"},{"insert":"\n"}])");
    EXPECT_EQ(saved->plainText, QStringLiteral("Title\ntask\nnext\nbc\n"));
    // The first save of a new note leaves the version at 0; later ones count up.
    EXPECT_EQ(saved->version, 0);
}

TEST_F(NoteEditorsTest, ClickingTheBoxOfACheckListLineTicksIt)
{
    NoteEditorPage editor(richNote(QStringLiteral(R"([{"insert":"task"},{"insert":"\n","attributes":{"list":"unchecked"}},{"insert":"text\n"}])")));
    // The box is found by its position, so the page needs a real size and a layout before the
    // cursor rectangles mean anything.
    editor.resize(800, 500);
    editor.show();
    RichTextEdit *edit = editor.edit();
    const QRect first = edit->cursorRect(QTextCursor(edit->document()->firstBlock()));
    // The box lies left of the text: 8 pixels before the first character hits it, while 20 pixels
    // into the text must not toggle anything.
    const QPoint box(first.left() - 8, first.center().y());
    EXPECT_FALSE(edit->toggleCheckAt(QPoint(first.left() + 20, first.center().y())));
    // The click goes to the viewport, which receives a scroll area's mouse events and whose
    // coordinates cursorRect() uses.
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(edit->document()->firstBlock().blockFormat().marker(), QTextBlockFormat::MarkerType::Checked);
    // The last line belongs to no check list, so there is nothing to tick even at its left edge.
    const QRect second = edit->cursorRect(QTextCursor(edit->document()->lastBlock()));
    EXPECT_FALSE(edit->toggleCheckAt(QPoint(second.left(), second.center().y())));
    EXPECT_EQ(leave(editor)->content.toStdString(),
              R"([{"insert":"task"},{"attributes":{"list":"checked"},"insert":"\n"},{"insert":"text\n"}])");
}

TEST_F(NoteEditorsTest, MarkdownSavesItsSourceAsContentAndPlainText)
{
    auto note = storeNote(QStringLiteral("m"), QStringLiteral("md"), QStringLiteral("# A\r\nb :smile:"), {}, 0, NotesLogic::Markdown);
    NoteEditorMarkdownPage editor(note);
    // Line ends are normalised on loading, so the carriage return is missing from the saved
    // content as well.
    EXPECT_EQ(editor.source()->source(), QStringLiteral("# A\nb :smile:"));
    // The emoji appears in the preview only; the source and the saved note keep the shortcode.
    EXPECT_TRUE(editor.preview()->toPlainText().contains(QStringLiteral("b 😄")));
    editor.source()->append(QStringLiteral("\n:Smile: `:smile:`"));
    const auto saved = leave(editor);
    EXPECT_EQ(saved->content, QStringLiteral("# A\nb :smile:\n:Smile: `:smile:`"));
    EXPECT_EQ(saved->plainText, saved->content);
    EXPECT_EQ(saved->version, 1);
}

TEST_F(NoteEditorsTest, ThePreviewRendersOnceTypingPausesAndKeepsItsPlace)
{
    QString source;
    // The blank line after each entry makes it a paragraph of its own, giving a preview much
    // taller than the 500 pixel page.
    for (int i = 0; i < 300; ++i)
        source += QStringLiteral("line %1\n\n").arg(i);
    auto note = storeNote(QStringLiteral("m"), QStringLiteral("md"), source, {}, 0, NotesLogic::Markdown);
    NoteEditorMarkdownPage editor(note);
    editor.resize(900, 500);
    editor.show();
    QScrollBar *scroll = editor.preview()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    // Halfway down, a jump to either end after rendering would show up.
    scroll->setValue(scroll->maximum() / 2);
    const int place = scroll->value();
    editor.source()->append(QStringLiteral("tail :rocket:"));
    // No events have been processed since the append, so the delayed rendering cannot have run
    // yet.
    EXPECT_FALSE(editor.preview()->toPlainText().contains(QStringLiteral("🚀")));
    // Three times the delay leaves room for a late timer and the rendering itself.
    QTest::qWait(NoteEditorMarkdownPage::kRenderDelayMs * 3);
    EXPECT_TRUE(editor.preview()->toPlainText().contains(QStringLiteral("tail 🚀")));
    EXPECT_EQ(scroll->value(), place);
}

TEST_F(NoteEditorsTest, PreviewOpensOnlyWebAndMailLinks)
{
    MarkdownPreview preview;
    QStringList opened;
    // The opener writes into the local list, so it is taken out again before that list goes out of
    // scope.
    PlatformOpener::replace(std::make_unique<RecordingOpener>(opened));
    // Emitting the signal directly takes the place of a click on a rendered link. Only the https
    // and mailto addresses may get through; files, scripts, other schemes and relative paths must
    // not reach the opener.
    for (const char *url : {"https://example.com", "mailto:a@example.com", "file:///etc/passwd", "javascript:alert(1)",
                            "ssh://host", "relative/path"})
        emit preview.anchorClicked(QUrl(QString::fromLatin1(url)));
    PlatformOpener::replace(nullptr);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("https://example.com"), QStringLiteral("mailto:a@example.com")}));
}

TEST_F(NoteEditorsTest, HeadingsFoldTheLinesBelowThem)
{
    auto note = storeNote(QStringLiteral("m"), QStringLiteral("md"), QStringLiteral("# A\ntext\n## B\nmore\n```\n# not\n```\n# C"),
                          {}, 0, NotesLogic::Markdown);
    NoteEditorMarkdownPage editor(note);
    MarkdownSourceEditor *source = editor.source();
    // Scintilla packs the header flag and the depth of a line into one number, so each check masks
    // out the part it needs.
    auto level = [source](int line) { return int(source->SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, line)); };
    EXPECT_TRUE(level(0) & QsciScintilla::SC_FOLDLEVELHEADERFLAG);
    EXPECT_TRUE(level(2) & QsciScintilla::SC_FOLDLEVELHEADERFLAG);
    EXPECT_FALSE(level(5) & QsciScintilla::SC_FOLDLEVELHEADERFLAG);
    EXPECT_TRUE(level(7) & QsciScintilla::SC_FOLDLEVELHEADERFLAG);
    EXPECT_EQ(level(3) & QsciScintilla::SC_FOLDLEVELNUMBERMASK, QsciScintilla::SC_FOLDLEVELBASE + 2);
    EXPECT_EQ(level(7) & QsciScintilla::SC_FOLDLEVELNUMBERMASK, QsciScintilla::SC_FOLDLEVELBASE);
}

} // namespace
