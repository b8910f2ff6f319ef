/*
 * Runs the whole notes page over a temporary store: the card grid, search and group filter, the
 * dialogs, and the change between list and editor. The helpers act on visible widgets as a user
 * would and call settle() so that the results can be checked right after. Results are compared in
 * the widgets, in the service state and, where it matters that they were written, after a restart.
 * The page shows either the list or an editor, so pointers to one must be fetched again after each
 * change.
 */
#include "view/desktop/notes/notes_page.h"

#include "core/common/locator.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"
#include "notes_fixture.h"
#include "view/look/icon_button.h"
#include "view/desktop/hosts/add/hint_combo_box.h"
#include "view/desktop/notes/note_bottom_sheet.h"
#include "view/desktop/notes/note_card_model.h"
#include "view/desktop/notes/note_change_group_dialog.h"
#include "view/desktop/notes/note_grid.h"
#include "view/desktop/notes/note_group_add_dialog.h"
#include "view/desktop/notes/note_groups_manager.h"
#include "view/desktop/notes/note_list_view.h"
#include "view/desktop/notes/notes_logic.h"
#include "view/desktop/notes/widget/note_editor_page.h"
#include "view/desktop/notes/widget/rich_text_edit.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class NotesPageTest : public NotesFixture
{
protected:
    void openPage()
    {
        page = std::make_unique<NotesPage>();
        page->resize(1000, 700);
        page->show();
        settle();
    }
    NoteListView *list() const { return page->listView(); }
    void typeSearch(const QString &text)
    {
        // The old text is removed with Delete, because typing an empty string sends no keys and
        // would leave it in place.
        QLineEdit *search = list()->search();
        search->selectAll();
        QTest::keyClick(search, Qt::Key_Delete);
        QTest::keyClicks(search, text);
        settle();
    }
    // Setting the index from code does not emit activated(), which Qt reserves for a choice by the
    // user, so it is emitted by hand. The ASSERT only leaves this helper, not the calling test.
    void chooseGroup(const QString &groupId)
    {
        HintComboBox *groups = list()->groups();
        const int index = groups->findData(groupId);
        ASSERT_GE(index, 0);
        groups->setCurrentIndex(index);
        emit groups->activated(index);
        settle();
    }
    // The sheet's entries close it and run at once.
    static NoteBottomSheet *openSheet()
    {
        // A sheet that has closed may still exist for a while, so only a visible one counts. The
        // result is null when none is open.
        for (QWidget *widget : QApplication::allWidgets()) {
            if (auto *sheet = qobject_cast<NoteBottomSheet *>(widget); sheet && sheet->isVisible())
                return sheet;
        }
        return nullptr;
    }
    // Finds the first visible widget of a type anywhere in the application, since dialogs are not
    // reachable through the page. Callers must check for null.
    template <typename T>
    static T *shown()
    {
        for (QWidget *widget : QApplication::allWidgets()) {
            if (auto *found = qobject_cast<T *>(widget); found && found->isVisible())
                return found;
        }
        return nullptr;
    }
    // Row 0 is the add card, so the first note is row 1. A point 20 pixels in from the bottom
    // right corner hits the options button, one near the top left the card itself.
    void clickCard(int row, bool options = false)
    {
        NoteGrid *grid = list()->grid();
        const QRect card = grid->cardRect(row);
        const QPoint at = options ? card.bottomRight() - QPoint(20, 20) : card.topLeft() + QPoint(20, 20);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    void closeDialogs()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget))
                dialog->done(QDialog::Rejected);
        }
        settle();
    }

    // Resetting this deletes the page while the services and the fixture live on. As a member of
    // the derived class it is also destroyed before the base fixture removes its toast handler.
    std::unique_ptr<NotesPage> page;
};

TEST_F(NotesPageTest, TheGridHoldsTheAddCardThenTheListedNotesNewestFirst)
{
    openPage();
    EXPECT_EQ(list()->grid()->cards()->rowCount(), 1);
    storeNote(QStringLiteral("a"), QStringLiteral("old"), {}, {}, 30);
    storeNote(QStringLiteral("b"), QStringLiteral("new"), {}, {}, 1);
    storeNote(QStringLiteral("c"), QStringLiteral("mid"), {}, {}, 10);
    NoteCardModel *cards = list()->grid()->cards();
    ASSERT_EQ(cards->rowCount(), 4);
    // The add card has no note behind it. The others follow by age: 1, 10 and 30 minutes give b,
    // c, a, whatever order they were stored in.
    EXPECT_EQ(cards->noteAt(0), nullptr);
    EXPECT_EQ(cards->noteAt(1)->id, QStringLiteral("b"));
    EXPECT_EQ(cards->noteAt(3)->id, QStringLiteral("a"));
    // Four columns of cards twice as wide as high.
    const QRect first = list()->grid()->cardRect(0);
    // Row 3 is the fourth card. With only three columns it would wrap round to the left edge of
    // the first.
    const QRect fifth = list()->grid()->cardRect(3);
    // The tolerance absorbs rounding to whole pixels.
    EXPECT_NEAR(first.width(), 2 * first.height(), 2);
    EXPECT_GT(fifth.left(), first.left() + 2 * first.width());
}

TEST_F(NotesPageTest, SearchAndGroupFilterListStoredNotesInStoreOrderAndEverythingNewestFirst)
{
    storeGroup(QStringLiteral("g1"), QStringLiteral("work"));
    storeGroup(QStringLiteral("g2"), QStringLiteral("home"));
    storeNote(QStringLiteral("1"), QStringLiteral("Deploy plan"), QStringLiteral("ssh web"), QStringLiteral("g1"), 50);
    storeNote(QStringLiteral("2"), QStringLiteral("deploy"), QStringLiteral("Deploy again"), QStringLiteral("g2"), 5);
    storeNote(QStringLiteral("3"), QStringLiteral("misc"), QStringLiteral("nothing"), QStringLiteral("all"), 1);
    storeNote(QStringLiteral("4"), QStringLiteral("loose"), QStringLiteral("deploy"), QString(), 20);
    openPage();
    EXPECT_EQ(list()->groups()->currentText(), QStringLiteral("全部分组"));
    // With nothing typed and no group chosen, the notes come newest first. "Deploy" finds 1 by its
    // title and 2 by its text, and lists them in store order although 2 is newer. "deploy" misses
    // 1 because case counts, and " deploy" finds nothing because the space is not trimmed. The
    // last step repeats the first to show that clearing both filters brings back the full order.
    const struct
    {
        const char *group;
        const char *search;
        QStringList expected;
    } steps[] = {
        {"all", "", {"3", "2", "4", "1"}},
        {"all", "Deploy", {"1", "2"}},
        {"all", "deploy", {"2", "4"}},
        {"all", " deploy", {}},
        {"g1", "", {"1"}},
        {"g2", "", {"2"}},
        {"g2", "Deploy", {"2"}},
        {"g1", "deploy", {}},
        {"all", "", {"3", "2", "4", "1"}},
    };
    for (const auto &c : steps) {
        // The search of the previous step is still in force while the group changes, so only the
        // state after both is compared.
        chooseGroup(QString::fromUtf8(c.group));
        typeSearch(QString::fromUtf8(c.search));
        EXPECT_EQ(listedIds(), c.expected) << c.group << " / '" << c.search << "'";
        EXPECT_EQ(list()->grid()->cards()->rowCount(), c.expected.size() + 1);
    }
}

TEST_F(NotesPageTest, AGroupInUseIsNotDeletedAlsoWhenTheFilterHidesItsNote)
{
    storeGroup(QStringLiteral("g1"), QStringLiteral("work"));
    storeGroup(QStringLiteral("g2"), QStringLiteral("empty"));
    storeNote(QStringLiteral("1"), QStringLiteral("hidden"), {}, QStringLiteral("g1"));
    openPage();
    // The search empties the list, so a check that looked at listed notes alone would take g1 for
    // unused and delete it.
    typeSearch(QStringLiteral("no match"));
    EXPECT_TRUE(listedIds().isEmpty());
    list()->manageGroupsButton()->click();
    settle();
    NoteGroupsManager *manager = shown<NoteGroupsManager>();
    ASSERT_NE(manager, nullptr);
    manager->deleteGroup(QStringLiteral("g1"));
    settle();
    // The one toast belongs to g1; the group must also still be there, as refusing and deleting
    // are separate effects.
    EXPECT_EQ(toasts, QStringList{QStringLiteral("错误 / 分组中还有笔记，无法删除")});
    EXPECT_NE(logic->noteGroupsService.getGroupById(QStringLiteral("g1")), nullptr);
    manager->deleteGroup(QStringLiteral("g2"));
    settle();
    EXPECT_EQ(logic->noteGroupsService.getGroupById(QStringLiteral("g2")), nullptr);
    EXPECT_EQ(manager->nameField(QStringLiteral("g2")), nullptr);

    // Renaming stores every non-empty text as typed; an emptied field stores nothing.
    QLineEdit *name = manager->nameField(QStringLiteral("g1"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("ab"));
    settle();
    EXPECT_EQ(logic->noteGroupsService.getGroupById(QStringLiteral("g1"))->name, QStringLiteral("ab"));
    // Each keystroke is saved by itself: "a" replaces the selected name, then "ab" follows, so two
    // letters raise the version by two.
    EXPECT_EQ(logic->noteGroupsService.getGroupById(QStringLiteral("g1"))->version, 2);
    // It must still be the same widget. Rebuilding the rows after each save would take the field
    // away from under the user's typing.
    EXPECT_EQ(manager->nameField(QStringLiteral("g1")), name);
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(logic->noteGroupsService.getGroupById(QStringLiteral("g1"))->name, QStringLiteral("ab"));
    closeDialogs();
}

TEST_F(NotesPageTest, NewGroupNeedsAName)
{
    openPage();
    list()->addGroupButton()->click();
    settle();
    NoteGroupAddDialog *dialog = shown<NoteGroupAddDialog>();
    ASSERT_NE(dialog, nullptr);
    // Confirming with an empty name keeps the dialog open and stores nothing, so the same dialog
    // can be used for the second try.
    dialog->confirmButton()->click();
    settle();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(logic->noteGroupsService.state.noteGroups.size(), 0);
    QTest::keyClicks(dialog->nameField(), QStringLiteral("  "));
    dialog->confirmButton()->click();
    settle();
    ASSERT_EQ(logic->noteGroupsService.state.noteGroups.size(), 1);
    const auto group = logic->noteGroupsService.state.noteGroups.at(0);
    // Two spaces count as a name and are stored untrimmed.
    EXPECT_EQ(group->name, QStringLiteral("  "));
    EXPECT_EQ(group->version, 0);
    // The entry for all groups plus the new one.
    EXPECT_EQ(list()->groups()->count(), 2);
}

TEST_F(NotesPageTest, ChangingTheGroupKeepsTheTimeOfTheLastEdit)
{
    storeGroup(QStringLiteral("g1"), QStringLiteral("work"));
    storeNote(QStringLiteral("1"), QStringLiteral("note"), {}, QStringLiteral("g1"), 90);
    openPage();
    clickCard(1, true);
    NoteBottomSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->entryButtons().size(), 3);
    sheet->entryButtons().at(0)->click();
    settle();
    NoteChangeGroupDialog *dialog = shown<NoteChangeGroupDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->groups()->currentText(), QStringLiteral("work"));
    // The id "all" stands for no group here, while the filter on the page labels the same id as
    // all groups.
    const int none = dialog->groups()->findData(QStringLiteral("all"));
    EXPECT_EQ(dialog->groups()->itemText(none), QStringLiteral("无分组"));
    // The choice takes effect at once; there is no button to confirm it.
    emit dialog->groups()->activated(none);
    settle();
    // After the restart the note comes from what was written and not from memory. It is fetched
    // through the Locator again, because logic was set up before the restart.
    restart();
    start<NotesServiceLogic>();
    const auto moved = Locator::get<NotesServiceLogic>().getNoteById(QStringLiteral("1"));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->groupId, QStringLiteral("all"));
    // The move counts as a save and raises the version, but the note keeps its date of 90 minutes
    // before kNow and so its place in the order.
    EXPECT_EQ(moved->updatedAt, kNow.addSecs(-90 * 60));
    EXPECT_EQ(moved->version, 1);
}

TEST_F(NotesPageTest, LockOnlyShowsItsToastAndDeleteAsksFirst)
{
    storeNote(QStringLiteral("1"), QStringLiteral("note"));
    openPage();
    clickCard(1, true);
    openSheet()->entryButtons().at(1)->click();
    settle();
    EXPECT_EQ(toasts, QStringList{QStringLiteral("该功能内部测试中 / 提示")});
    EXPECT_EQ(openSheet(), nullptr);
    EXPECT_EQ(listedIds(), QStringList{QStringLiteral("1")});

    clickCard(1, true);
    openSheet()->entryButtons().at(2)->click();
    settle();
    // Choosing delete must not remove anything until the dialog is accepted.
    EXPECT_EQ(listedIds(), QStringList{QStringLiteral("1")});
    // The click has already returned with the dialog still open, so the test can accept it from
    // here.
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->accept();
    settle();
    EXPECT_TRUE(listedIds().isEmpty());
}

TEST_F(NotesPageTest, ANewNoteIsStoredOnlyByItsBackArrowAndEachLaterSaveRaisesItsVersion)
{
    storeGroup(QStringLiteral("g1"), QStringLiteral("work"));
    openPage();
    chooseGroup(QStringLiteral("g1"));
    // The add card opens a sheet with the two kinds of note, and the group chosen in the filter is
    // passed on to the new note.
    clickCard(0);
    NoteBottomSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->entryButtons().at(0)->text(), QStringLiteral("富文本"));
    EXPECT_EQ(sheet->entryButtons().at(1)->text(), QStringLiteral("MarkDown"));
    sheet->entryButtons().at(0)->click();
    settle();
    auto *editor = qobject_cast<NoteEditorPage *>(page->editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(page->listView(), nullptr);
    // The id is copied because the editor is gone once the page returns to its list.
    const QString id = editor->note()->id;
    EXPECT_EQ(editor->note()->title, QStringLiteral("新建笔记"));
    EXPECT_EQ(editor->note()->groupId, QStringLiteral("g1"));
    // At this point the note exists only in the editor.
    EXPECT_EQ(stored(id), nullptr);

    editor->back();
    settle();
    ASSERT_NE(page->listView(), nullptr);
    auto note = stored(id);
    ASSERT_NE(note, nullptr);
    // An empty document still has one line, so the content is a single newline and not an empty
    // list.
    EXPECT_EQ(note->content, QStringLiteral(R"([{"insert":"\n"}])"));
    EXPECT_EQ(note->version, 0);
    EXPECT_EQ(note->type, 0);
    EXPECT_EQ(listedIds(), QStringList{id});

    clickCard(1);
    // Opening the note again creates another editor, so the old pointer must not be reused.
    editor = qobject_cast<NoteEditorPage *>(page->editor());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor->edit(), QStringLiteral("Body text"));
    editor->back();
    settle();
    note = stored(id);
    // The first save left the version at 0, the second makes it 1.
    EXPECT_EQ(note->version, 1);
    EXPECT_EQ(note->plainText, QStringLiteral("Body text\n"));
    EXPECT_FALSE(logic->state.editing.value());
}

// Leaving the route deletes the page while its editor is open.
TEST_F(NotesPageTest, LeavingThePageWithAnOpenEditorSavesWhatChanged)
{
    storeNote(QStringLiteral("1"), QStringLiteral("kept"), {}, {}, 60);
    storeNote(QStringLiteral("2"), QStringLiteral("before"), {}, {}, 30);
    openPage();
    logic->openEditor(logic->notesService.getNoteById(QStringLiteral("1")));
    settle();
    // Deletes the page with the editor open and nothing changed. settle() still follows, as a save
    // begun during the deletion would finish later.
    page.reset();
    settle();
    openPage();
    logic->openEditor(logic->notesService.getNoteById(QStringLiteral("2")));
    settle();
    auto *editor = qobject_cast<NoteEditorPage *>(page->editor());
    ASSERT_NE(editor, nullptr);
    // Changing only the title is enough to count as an edit.
    editor->titleField()->setText(QStringLiteral("after"));
    page.reset();
    settle();
    restart();
    start<NotesServiceLogic>();
    NotesServiceLogic &notes = Locator::get<NotesServiceLogic>();
    // Note 1 was opened but not changed, so leaving must not raise its version; note 2 has been
    // saved exactly once.
    EXPECT_EQ(notes.getNoteById(QStringLiteral("1"))->version, 0);
    EXPECT_EQ(notes.getNoteById(QStringLiteral("2"))->title, QStringLiteral("after"));
    EXPECT_EQ(notes.getNoteById(QStringLiteral("2"))->version, 1);
    EXPECT_GT(notes.getNoteById(QStringLiteral("2"))->updatedAt, kNow);
}

} // namespace
