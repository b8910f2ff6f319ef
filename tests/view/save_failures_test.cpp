/*
 * Drives the save paths of the desktop views while the disk is full and checks that they fail in
 * the same way. A table holds one row of closures per path: prepare stores what the path needs,
 * save acts as the user would, inputKept looks at the form and listed reads the service state. One
 * loop runs the rows in turn, restarting the services and filling the disk only between prepare
 * and save. Exactly one error toast is accepted per row, and the list must read the same before
 * and after. The widgets live in locals of the test, so they outlast the save call and are still
 * there when the answer arrives.
 */
#include "core/logic/logic_fixture.h"
#include "term/command/command_views.h"

#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/logic/certificate/certificate_service_logic.h"
#include "core/logic/command/command_service_logic.h"
#include "core/logic/config/config_key.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/logic/group/group_service_logic.h"
#include "core/logic/highlight/highlight_service_logic.h"
#include "core/logic/host/host_service_logic.h"
#include "core/logic/note_groups/note_groups_service_logic.h"
#include "core/logic/notes/notes_service_logic.h"
#include "core/logic/repository/save_failure.h"
#include "core/logic/term/shortcut_store.h"
#include "core/model/host_model.h"
#include "core/model/shortcut_model.h"
#include "core/model/term_model.h"
#include "core/term/terminal_emulator.h"
#include "view/desktop/hosts/add_logic.h"
#include "view/desktop/hosts/add_tabs/certificate_content.h"
#include "view/desktop/hosts/add_tabs/certificate_dialog.h"
#include "view/desktop/hosts/add_tabs/group_dialog.h"
#include "view/desktop/hosts/add_tabs/groups_content.h"
#include "view/desktop/notes/note_group_add_dialog.h"
#include "view/desktop/notes/note_groups_manager.h"
#include "view/desktop/notes/notes_logic.h"
#include "view/desktop/notes/notes_page.h"
#include "view/desktop/notes/widget/note_editor_frame.h"
#include "view/desktop/setting/setting_value_form.h"
#include "view/desktop/term/command/add_command.h"
#include "view/desktop/term/command/command_group.h"
#include "view/desktop/term/command/command_group_dialog.h"
#include "view/desktop/term/command/command_info.h"
#include "view/desktop/term/command/command_logic.h"
#include "view/desktop/term/highlight/highlight_edit_dialog.h"
#include "view/desktop/term/tunnel/tunnel_widget.h"
#include "view/look/icon_button.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The null tests come first because the callers pass guarded pointers to dialogs that may already
// be gone. A closed dialog therefore reads as false, a failed expectation, and not as a crash.
bool shownWith(const QWidget *widget, const QLineEdit *field, const QString &text)
{
    return widget && widget->isVisible() && field && field->text() == text;
}

// Each record's key and the field the user edits.
template <typename T, typename Key = QString T::*, typename Field = QString T::*>
QStringList namesOf(const QList<std::shared_ptr<T>> &records, Key key = &T::id, Field field = &T::name)
{
    // Keeps the order of the list, so a reordered list also counts as a change. A record with id
    // c1 and name stored becomes "c1=stored".
    QStringList names;
    for (const auto &record : records)
        names << (*record).*key + QLatin1Char('=') + (*record).*field;
    return names;
}

// With every store file on a full disk, each place a user saves through a repository tells
// the cause where they acted, keeps what they typed, and lists what the file holds.
class SaveFailuresTest : public LogicFixture
{
protected:
    // The toast handler captures this, so it must not outlive the fixture; the destructor swaps it
    // for an empty one.
    SaveFailuresTest()
    {
        command_views::registerTheme();
        // Only errors are collected, so other kinds of toast do not disturb the count of one per
        // row. Title and message are joined by " / ", the form the checks in the loop expect.
        Toast::setHandler([this](const QString &title, const QString &message, Toast::Kind kind, int) {
            if (kind == Toast::Kind::Error)
                toasts << title + QStringLiteral(" / ") + message;
        });
    }
    ~SaveFailuresTest() override
    {
        // Windows are closed while the handler and the base fixture still exist, as the base
        // destructor runs only after this body.
        command_views::closeAll();
        Toast::setHandler({});
    }

    // Error toasts since the loop last cleared it, oldest first.
    QStringList toasts;
};

// One save path as closures over the locals of the test. The loop calls them as prepare, listed,
// save, inputKept, listed, so prepare must leave behind all that listed reads.
struct Row
{
    // Names the row in the failure trace and in the printed line.
    const char *what;
    // Starts what the path needs while the disk has room.
    std::function<void()> prepare;
    // What the user does, the disk full.
    std::function<void()> save;
    // The user's input is still there to save again.
    std::function<bool()> inputKept;
    // The repository's list as the view shows it.
    std::function<QStringList()> listed;
};

TEST_F(SaveFailuresTest, EverySaveOnAFullDiskIsToldAndKeepsTheInput)
{
    const QString typed = QStringLiteral("typed");
    // Set from the reference Locator::put returns, so the test does not delete it.
    AddLogic *hostEditor = nullptr;
    // Raised by the close callback the host row installs; staying false means the editor was not
    // closed.
    bool hostEditorClosed = false;
    // The two tabs are kept here and not inside save, because the failure is told after save has
    // returned and their dialogs must still be alive then.
    std::unique_ptr<GroupsContent> groupsTab;
    std::unique_ptr<CertificateContent> keysTab;
    // A QPointer turns null when its dialog is destroyed, so inputKept can ask about a dialog that
    // closed itself.
    QPointer<GroupDialog> groupDialog;
    QPointer<CertificateDialog> keyDialog;
    QPointer<AddCommand> commandDialog;
    QPointer<CommandGroupDialog> commandGroupDialog;
    QPointer<NoteGroupAddDialog> noteGroupDialog;
    QPointer<NoteGroupsManager> noteGroupsManager;
    std::unique_ptr<NotesPage> notesPage;
    QPointer<NoteEditorFrame> noteEditor;
    std::shared_ptr<TermModel> session;
    std::unique_ptr<TunnelWidget> tunnels;
    QPointer<HighlightEditDialog> highlightDialog;
    QPointer<SettingValueForm> settingForm;
    std::shared_ptr<NoteModel> note;
    // Declared before the store that works on it, so it is destroyed after the store.
    ObservableList<ShortcutModel> bindings;
    std::unique_ptr<ShortcutStore> shortcuts;
    // Picks a line edit by its place among the child widgets. A null widget or an index past the
    // end gives null, which shownWith reads as not shown.
    const auto field = [](QWidget *widget, int index) {
        return widget ? widget->findChildren<QLineEdit *>().value(index) : nullptr;
    };
    // The command editor on this command (none: a new one), saved with the typed name.
    const auto saveCommand = [&](const CommandLogic::CommandPtr &edited) {
        CommandLogic &logic = Locator::getOrPut<CommandLogic>();
        // The command and the tab are set before the dialog is shown, so the current tab can be
        // cast to CommandInfo right afterwards. A null command means a new one.
        logic.editCommand.set(edited);
        logic.changeAddSelectedTab(CommandLogic::kCommandTab);
        AddCommand::showDialog();
        commandDialog = command_views::shownContent<AddCommand>();
        auto *info = qobject_cast<CommandInfo *>(commandDialog->currentTab());
        info->nameField()->setText(typed);
        info->saveButton()->click();
    };
    // Asks the dialog for its current tab again, so a dialog that moved to another tab after the
    // failure counts as input lost.
    const auto commandShown = [&] {
        auto *info = commandDialog ? qobject_cast<CommandInfo *>(commandDialog->currentTab()) : nullptr;
        return info && shownWith(commandDialog, info->nameField(), typed);
    };
    // Shared by the two rows that need a stored note: n1 in group g1, written while there is still
    // room.
    const auto storeNote = [&] {
        start<NotesServiceLogic>();
        start<NoteGroupsServiceLogic>();
        note = std::make_shared<NoteModel>();
        note->id = QStringLiteral("n1");
        note->title = QStringLiteral("note");
        note->groupId = QStringLiteral("g1");
        note->createdAt = note->updatedAt = QDateTime::currentDateTime();
        ASSERT_TRUE(wait([&](auto done) { Locator::get<NotesServiceLogic>().addNote(note, done); }));
    };

    // The closures capture by reference and run only in the loop below, so every local they use
    // has to be declared above this table.
    const std::vector<Row> rows = {
        {"host",
         [&] { start<HostServiceLogic>(); },
         [&] {
             hostEditor = &Locator::put<AddLogic>();
             hostEditor->close = [&] { hostEditorClosed = true; };
             hostEditor->state().ipAddress = QStringLiteral("10.0.0.7");
             hostEditor->state().name = typed;
             // The save answers later. inputKept also wants saving back at false, otherwise the
             // editor would hold the input but still count as busy.
             hostEditor->saveHost(false, {});
         },
         [&] { return !hostEditorClosed && hostEditor->state().name == typed && !hostEditor->saving.value(); },
         [&] { return namesOf(Locator::get<HostServiceLogic>().state.hosts.value()); }},
        {"host group",
         [&] { start<GroupServiceLogic>(); },
         [&] {
             groupsTab = std::make_unique<GroupsContent>();
             groupDialog = groupsTab->showAddGroupDialog();
             groupDialog->nameField()->setText(typed);
             groupDialog->confirmButton()->click();
         },
         [&] { return shownWith(groupDialog, groupDialog ? groupDialog->nameField() : nullptr, typed); },
         [&] { return namesOf(Locator::get<GroupServiceLogic>().state.groups.value()); }},
        {"private key",
         [&] { start<CertificateServiceLogic>(); },
         [&] {
             keysTab = std::make_unique<CertificateContent>();
             keyDialog = keysTab->showAddCertificateDialog();
             keyDialog->nameField()->setText(typed);
             // Filled so that the form holds a key as well as a name; only the name is compared
             // afterwards.
             keyDialog->keyField()->setPlainText(QStringLiteral("-----BEGIN KEY-----"));
             keyDialog->confirmButton()->click();
         },
         [&] { return shownWith(keyDialog, keyDialog ? keyDialog->nameField() : nullptr, typed); },
         [&] { return namesOf(Locator::get<CertificateServiceLogic>().state.certificates.value()); }},
        {"command",
         [&] { start<CommandServiceLogic>(); },
         [&] { saveCommand(nullptr); },
         commandShown,
         [&] { return namesOf(Locator::get<CommandServiceLogic>().storedCommands()); }},
        {"command edit",
         [&] {
             // Stored before the disk fills, so the list reads "c1=stored". If the failed edit
             // leaked into the service state it would read "c1=typed" and the comparison would
             // catch it.
             auto command = std::make_shared<CommandModel>();
             command->id = QStringLiteral("c1");
             command->name = QStringLiteral("stored");
             ASSERT_TRUE(wait([&](auto done) { start<CommandServiceLogic>().addCommand(command, done); }));
         },
         [&] { saveCommand(Locator::get<CommandServiceLogic>().getCommandById(QStringLiteral("c1"))); },
         commandShown,
         [&] { return namesOf(Locator::get<CommandServiceLogic>().state.commands.value()); }},
        {"command group",
         [&] { start<CommandServiceLogic>(); },
         [&] {
             CommandLogic &logic = Locator::getOrPut<CommandLogic>();
             // The group tab has to be the current one, or the cast to CommandGroup below gives
             // null.
             logic.changeAddSelectedTab(CommandLogic::kGroupTab);
             AddCommand::showDialog();
             auto *groups = qobject_cast<CommandGroup *>(command_views::shownContent<AddCommand>()->currentTab());
             groups->findChild<QToolButton *>(QStringLiteral("addGroup"))->click();
             commandGroupDialog = command_views::shownWindow<CommandGroupDialog>();
             commandGroupDialog->nameField()->setText(typed);
             // Presses the last push button among the dialog's children, so a button added behind
             // it would change what this row clicks.
             commandGroupDialog->findChildren<QPushButton *>().last()->click();
         },
         [&] { return shownWith(commandGroupDialog, commandGroupDialog ? commandGroupDialog->nameField() : nullptr, typed); },
         [&] { return namesOf(Locator::get<CommandServiceLogic>().state.commandGroups.value()); }},
        {"note",
         storeNote,
         [&] { Locator::getOrPut<NotesLogic>().changeNoteGroup(note, QStringLiteral("g2")); },
         [&] { return Locator::get<NotesServiceLogic>().getNoteById(QStringLiteral("n1"))->groupId == QStringLiteral("g1"); },
         [&] {
             // Lists the group and not the title, since the group is what this path changes. The
             // note must read "n1@g1" both times; "n1@g2" would mean the move was kept without
             // being stored.
             QStringList groups;
             for (const auto &stored : Locator::get<NotesServiceLogic>().storedNotes())
                 groups << stored->id + QLatin1Char('@') + stored->groupId;
             return groups;
         }},
        {"note group",
         [&] {
             start<NotesServiceLogic>();
             start<NoteGroupsServiceLogic>();
         },
         [&] {
             noteGroupDialog = NoteGroupAddDialog::showDialog(Locator::getOrPut<NotesLogic>());
             field(noteGroupDialog, 0)->setText(typed);
             noteGroupDialog->confirmButton()->click();
         },
         [&] { return shownWith(noteGroupDialog, field(noteGroupDialog, 0), typed); },
         [&] { return namesOf(Locator::get<NoteGroupsServiceLogic>().state.noteGroups.value()); }},
        {"note group rename",
         [&] {
             // The stored name differs from the typed one, so a rename that stayed in memory shows
             // as "g1=typed" where "g1=stored" is expected.
             auto group = std::make_shared<NoteGroupModel>();
             group->id = QStringLiteral("g1");
             group->name = QStringLiteral("stored");
             group->createdAt = group->updatedAt = QDateTime::currentDateTime();
             start<NotesServiceLogic>();
             ASSERT_TRUE(wait([&](auto done) { start<NoteGroupsServiceLogic>().addGroup(group, done); }));
         },
         [&] {
             noteGroupsManager = NoteGroupsManager::showDialog(Locator::getOrPut<NotesLogic>());
             QLineEdit *name = noteGroupsManager->nameField(QStringLiteral("g1"));
             name->setText(typed);
             // The Return key is what submits the rename here; no button is pressed.
             QTest::keyClick(name, Qt::Key_Return);
         },
         [&] {
             // Looks the field up again by group id, so the check reads the field the manager
             // shows now, even if its rows were rebuilt after the failure.
             return shownWith(noteGroupsManager, noteGroupsManager ? noteGroupsManager->nameField(QStringLiteral("g1")) : nullptr, typed);
         },
         [&] { return namesOf(Locator::get<NoteGroupsServiceLogic>().state.noteGroups.value()); }},
        {"note editor",
         storeNote,
         [&] {
             notesPage = std::make_unique<NotesPage>();
             // The page must be shown, because a child of a hidden page is not visible and
             // shownWith would fail.
             notesPage->show();
             Locator::getOrPut<NotesLogic>().openEditor(Locator::get<NotesServiceLogic>().getNoteById(QStringLiteral("n1")));
             noteEditor = qobject_cast<NoteEditorFrame *>(notesPage->editor());
             noteEditor->titleField()->setText(typed);
             // Leaving the editor is what triggers the save in this row.
             noteEditor->backButton()->click();
         },
         [&] {
             // Three things must hold: the logic is still editing, the page still has the very
             // same frame, and its title field has the typed text. A fresh editor in place of the
             // old one fails the second test.
             return Locator::get<NotesLogic>().state.editing.value() && notesPage->editor() == noteEditor
                    && shownWith(noteEditor, noteEditor->titleField(), typed);
         },
         [&] { return namesOf(Locator::get<NotesServiceLogic>().state.notes.value(), &NoteModel::id, &NoteModel::title); }},
        {"tunnel",
         [&] {
             start<ForwardServiceLogic>();
             // The tunnel widget needs a session, which is built on a bare host record without
             // connecting anywhere.
             auto host = std::make_shared<HostModel>();
             host->id = QStringLiteral("offline");
             host->encoding = QStringLiteral("utf-8");
             session = std::make_shared<TermModel>(std::make_unique<TerminalEmulator>(80, 24, 100), host,
                                                   QStringLiteral("tab"), nullptr);
         },
         [&] {
             tunnels = std::make_unique<TunnelWidget>(session);
             tunnels->show();
             // inputKept reads the field at the same index, so both places must change together if
             // the fields are reordered.
             tunnels->fields().at(4)->setText(typed);
             tunnels->addButton()->click();
         },
         [&] { return shownWith(tunnels.get(), tunnels->fields().at(4), typed); },
         [&] {
             return namesOf(Locator::get<ForwardServiceLogic>().state.forwards.value(), &ForwardModel::uuid, &ForwardModel::name);
         }},
        {"highlight",
         [&] { start<HighlightServiceLogic>(); },
         [&] {
             highlightDialog = HighlightEditDialog::showAdd();
             // The three fields are addressed by position, so their order in the dialog matters:
             // the typed name, then the text ERROR, then the colour.
             field(highlightDialog, 0)->setText(typed);
             field(highlightDialog, 1)->setText(QStringLiteral("ERROR"));
             field(highlightDialog, 2)->setText(QStringLiteral("#FF5733"));
             highlightDialog->confirmButton()->click();
         },
         [&] { return shownWith(highlightDialog, field(highlightDialog, 0), typed); },
         [&] { return namesOf(Locator::get<HighlightServiceLogic>().state.highlights.value()); }},
        {"setting",
         [&] { start<ConfigServiceLogic>(); },
         [&] {
             // The form opens on an item the service already holds, found by the name of its key.
             for (const auto &item : Locator::get<ConfigServiceLogic>().state.configs.value()) {
                 if (item->name == QLatin1String(config_key::syncTime.name))
                     SettingValueForm::open(item);
             }
             settingForm = command_views::shownContent<SettingValueForm>();
             // This value is read back as a number, so a digit is entered in place of the shared
             // text, and inputKept compares with the same "3".
             settingForm->field()->setText(QStringLiteral("3"));
             settingForm->findChildren<QPushButton *>().last()->click();
         },
         [&] { return shownWith(settingForm, settingForm ? settingForm->field() : nullptr, QStringLiteral("3")); },
         [&] {
             // A setting has no list of records, so its current value stands in as a list of one.
             return QStringList{QString::number(Locator::get<ConfigServiceLogic>().state.values.get(config_key::syncTime))};
         }},
        {"key binding",
         [&] {
             shortcuts = std::make_unique<ShortcutStore>(start<ConfigServiceLogic>(), bindings);
             // Must finish before save, which takes the first binding from the list.
             ASSERT_TRUE(wait([&](auto done) { shortcuts->createShortcutsModel(done); }));
         },
         [&] {
             // Edits a copy, so the list can change only through the store. There is no form on
             // this path, which is why inputKept has nothing to look at.
             ShortcutModel edited = bindings.value().at(0);
             edited.targetKey = QStringLiteral("F9");
             // No dialog handles the failure here, so the callback from SaveFailure is passed to
             // tell it.
             shortcuts->updateShortcutModel(0, edited, SaveFailure::told());
         },
         [&] { return true; },
         [&] { return QStringList{QString::fromUtf8(ShortcutModel::listToJson(bindings.value()))}; }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Gives each row fresh services, so records from an earlier row cannot appear in its
        // lists. The theme is registered again afterwards.
        restart();
        command_views::registerTheme();
        toasts.clear();
        disk().clear();
        row.prepare();
        settle();
        // Taken once the preparation has settled and before the disk fills, so it shows what was
        // really stored.
        const QStringList before = row.listed();
        // From here on writes fail. Filling the disk earlier would make prepare fail as well.
        disk().fill(QStringLiteral("*"));
        row.save();
        // Returns at the first error toast or after five seconds. The settle that follows leaves
        // time for a second toast, without which the count of one would prove little.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, 5000)) << "nothing told";
        settle();
        std::cout << row.what << ": " << toasts.join(QStringLiteral(" | ")).toStdString() << std::endl;
        // Stops the test on any other count, since the checks below read the first entry.
        ASSERT_EQ(toasts.size(), 1) << toasts.join('\n').toStdString();
        // Start and end are checked apart because the middle differs from row to row. The end must
        // be the backend's own reason, so the cause reaches the user unchanged.
        EXPECT_TRUE(toasts[0].startsWith(QString::fromUtf8(SaveFailure::kTitle) + QStringLiteral(" / Cannot write ")));
        EXPECT_TRUE(toasts[0].endsWith(FullDiskBackend::kNoSpace)) << toasts[0].toStdString();
        EXPECT_TRUE(row.inputKept()) << "what was typed is still there";
        EXPECT_EQ(row.listed().join(u'|').toStdString(), before.join(u'|').toStdString()) << "the list is what the file holds";
        // Windows go first, then the objects the rows created, all before the next restart
        // replaces the services.
        command_views::closeAll();
        groupsTab.reset();
        keysTab.reset();
        shortcuts.reset();
        notesPage.reset();
        tunnels.reset();
        // Released after the tunnel widget that was built on it.
        session.reset();
    }
}

} // namespace
