/*
 * Exercises the add-command dialog against a real command service: the command form, the tab that
 * manages groups, and the editor's styling. Tests open the dialog through CommandLogic, which
 * carries the command being edited and the chosen tab, then press its widgets and compare the
 * stored records. The service state holds the list of the group fetched last, while
 * listCommandByGroupId asks for one group directly, so a test can tell a change in the store from
 * a change in the panel's list.
 */
#include "../../../core/logic/logic_fixture.h"
#include "command_views.h"

#include "core/common/locator.h"
#include "core/logic/command/command_service_logic.h"
#include "view/desktop/hosts/add/add_menu_entry.h"
#include "view/desktop/term/command/add_command.h"
#include "view/desktop/term/command/command_code_editor.h"
#include "view/desktop/term/command/command_code_lexer.h"
#include "view/desktop/term/command/command_group.h"
#include "view/desktop/term/command/command_group_dialog.h"
#include "view/desktop/term/command/command_info.h"
#include "view/desktop/term/command/command_logic.h"
#include "core/logic/command/command_view_state.h"
#include "view/desktop/term/command/param_chips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Each test starts with one stored group, g1, and the panel's list set to group "0", which holds
// the commands without a group of their own.
class AddCommandTest : public LogicFixture
{
protected:
    void SetUp() override
    {
        command_views::registerTheme();
        service = &start<CommandServiceLogic>();
        logic = &Locator::getOrPut<CommandLogic>();
        group = std::make_shared<CommandGroupModel>();
        group->id = QStringLiteral("g1");
        group->name = QStringLiteral("运维");
        group->createTime = QStringLiteral("2025-01-01 10:00:00");
        ASSERT_TRUE(wait([&](auto done) { service->addCommandGroup(group, done); }).ok());
        // Fetching makes "0" the group whose commands fill state.commands. listedNames() reads
        // that list, so tests on moves between groups depend on it.
        ASSERT_TRUE(service->fetchCommandByGroupId(QStringLiteral("0")).ok());
    }

    void TearDown() override { command_views::closeAll(); }

    // The dialog as the panel opens it, on its form or its group tab.
    AddCommand *open(std::shared_ptr<CommandModel> edited, int tab = CommandLogic::kCommandTab)
    {
        // showDialog() takes no arguments, so the command and the tab have to be set before it. A
        // null command means a new one.
        logic->editCommand.set(std::move(edited));
        logic->changeAddSelectedTab(tab);
        AddCommand::showDialog();
        return command_views::shownContent<AddCommand>();
    }

    // Null while the group tab is showing, because the cast looks at the current tab. Call it
    // again after switching tabs.
    static CommandInfo *form(AddCommand *dialog) { return qobject_cast<CommandInfo *>(dialog->currentTab()); }

    QStringList listedNames() const
    {
        QStringList names;
        for (const auto &command : service->state.commands.value())
            names.append(command->name);
        return names;
    }

    CommandServiceLogic *service = nullptr;
    CommandLogic *logic = nullptr;
    std::shared_ptr<CommandGroupModel> group;
};

} // namespace

TEST_F(AddCommandTest, NewCommandStartsWithTheDefaultCodeAndSavesItsParameters)
{
    AddCommand *dialog = open(nullptr);
    ASSERT_NE(dialog, nullptr);
    CommandInfo *info = form(dialog);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(dialog->menuEntry(0)->isSelected());
    EXPECT_EQ(info->codeEditor()->text(), QStringLiteral("ps -rf | grep {[$进程名称]}"));
    // Each {[$name]} marker in the code gives one chip, so the default code gives a single one.
    EXPECT_EQ(info->chips()->names(), QStringList{"进程名称"});
    EXPECT_EQ(info->groupField()->currentData().toString(), QStringLiteral("0"));
    // The list holds the entry for "0" and then g1, which is why index 1 selects g1 below.
    EXPECT_EQ(info->groupField()->count(), 2);

    info->codeEditor()->setText(QStringLiteral("ls"));
    // Code without markers has no parameters, and the whole area goes away.
    EXPECT_TRUE(info->paramsArea()->isHidden());
    info->codeEditor()->setText(QStringLiteral("mkdir {[$dir]} && cd {[$dir]}"));
    // A repeated marker is kept twice, in order. The saved record therefore also has two
    // codeParams.
    EXPECT_EQ(info->chips()->names(), (QStringList{"dir", "dir"}));
    EXPECT_FALSE(info->paramsArea()->isHidden());

    info->saveButton()->click();
    EXPECT_FALSE(info->nameError()->isHidden());
    // Gives a wrongly started save the time to reach the store, so that the empty list below means
    // something.
    settle();
    EXPECT_TRUE(service->listCommandByGroupId(QStringLiteral("0")).value().isEmpty());

    info->nameField()->setText(QStringLiteral(" 建目录 "));
    info->groupField()->setCurrentIndex(1);
    // The dialog may be deleted once it closes. The guard turns null in that case, so the wait
    // accepts both a hidden and a deleted dialog.
    QPointer<AddCommand> guard(dialog);
    info->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }));
    const auto stored = service->listCommandByGroupId(QStringLiteral("g1")).value();
    ASSERT_EQ(stored.size(), 1);
    // The name is stored as typed, with its surrounding spaces.
    EXPECT_EQ(stored.at(0)->name, QStringLiteral(" 建目录 "));
    EXPECT_EQ(stored.at(0)->version, 1);
    EXPECT_EQ(stored.at(0)->codeParams->size(), 2u);
    // 19 is the length of a time written like "2025-01-01 10:00:00".
    EXPECT_EQ(stored.at(0)->createTime.size(), 19);
    // Saved into another group than the panel shows: the panel's list stays as it was.
    EXPECT_TRUE(listedNames().isEmpty());
}

TEST_F(AddCommandTest, EditingMovesTheRecordAndSwitchingTabsDropsWhatWasTyped)
{
    // No groupId is set here, and the command still turns up under "0" after the fetch.
    auto command = std::make_shared<CommandModel>();
    command->id = QStringLiteral("c1");
    command->name = QStringLiteral("旧");
    command->code = QStringLiteral("echo {[$x]}");
    command->createTime = QStringLiteral("2025-01-01 09:00:00");
    ASSERT_TRUE(wait([&](auto done) { service->addCommand(command, done); }).ok());
    ASSERT_TRUE(service->fetchCommandByGroupId(QStringLiteral("0")).ok());
    ASSERT_EQ(listedNames(), QStringList{"旧"});

    AddCommand *dialog = open(command);
    CommandInfo *info = form(dialog);
    EXPECT_EQ(info->nameField()->text(), QStringLiteral("旧"));
    EXPECT_EQ(info->chips()->names(), QStringList{"x"});
    info->nameField()->setText(QStringLiteral("typed"));
    dialog->menuEntry(1)->click();
    EXPECT_NE(qobject_cast<CommandGroup *>(dialog->currentTab()), nullptr);
    dialog->menuEntry(0)->click();
    // The form is looked up again because the earlier pointer belongs to the form shown before the
    // switch. The new one is filled from the command, so "typed" is gone.
    info = form(dialog);
    EXPECT_EQ(info->nameField()->text(), QStringLiteral("旧"));

    info->nameField()->setText(QStringLiteral("新"));
    info->groupField()->setCurrentIndex(1);
    info->saveButton()->click();
    // The panel still shows group "0", so moving its one command to g1 empties the list. This wait
    // also marks the end of the save.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedNames().isEmpty(); }));
    const auto moved = service->listCommandByGroupId(QStringLiteral("g1")).value();
    ASSERT_EQ(moved.size(), 1);
    // The move changes the existing record and does not add a copy: the id stays, and version goes
    // from 1 to 2.
    EXPECT_EQ(moved.at(0)->id, command->id);
    EXPECT_EQ(moved.at(0)->name, QStringLiteral("新"));
    EXPECT_EQ(moved.at(0)->version, 2);
}

TEST_F(AddCommandTest, GroupsAreAddedRenamedAndDeletedOnlyWhenNoCommandNamesThem)
{
    AddCommand *dialog = open(nullptr, CommandLogic::kGroupTab);
    auto *groups = qobject_cast<CommandGroup *>(dialog->currentTab());
    ASSERT_NE(groups, nullptr);
    EXPECT_TRUE(groups->emptyView()->isHidden());

    groups->findChild<QToolButton *>(QStringLiteral("addGroup"))->click();
    auto *add = command_views::shownWindow<CommandGroupDialog>();
    ASSERT_NE(add, nullptr);
    // Relies on the save button being the last QPushButton found in the dialog. A button created
    // after it would break this helper.
    const auto saveOf = [](CommandGroupDialog *d) { return d->findChildren<QPushButton *>().last(); };
    saveOf(add)->click();
    EXPECT_FALSE(add->nameError()->isHidden());
    EXPECT_TRUE(add->isVisible());
    // Two spaces pass where an empty name was refused above, so names are checked for being empty
    // without trimming.
    add->nameField()->setText(QStringLiteral("  "));
    saveOf(add)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->state.commandGroups.size() == 2; }));
    EXPECT_EQ(service->state.commandGroups.at(0)->name, QStringLiteral("  "));

    auto command = std::make_shared<CommandModel>();
    command->id = QStringLiteral("c1");
    // One command naming g1 is enough to block its deletion. The group must still exist after the
    // message is closed.
    command->groupId = QStringLiteral("g1");
    command->createTime = QStringLiteral("2025-01-01 09:00:00");
    ASSERT_TRUE(wait([&](auto done) { service->addCommand(command, done); }).ok());
    groups->deleteGroup(QStringLiteral("g1"));
    auto *blocked = command_views::shownWindow<QMessageBox>();
    ASSERT_NE(blocked, nullptr);
    EXPECT_EQ(blocked->text(), QStringLiteral("分组下存在命令，无法直接删除"));
    blocked->close();
    settle();
    EXPECT_NE(service->getCommandGroupById(QStringLiteral("g1")), nullptr);

    // The first row is the newest group, the one just added; renamed to another's name.
    groups->rows()->findChildren<QToolButton *>(QStringLiteral("editGroup")).first()->click();
    auto *rename = command_views::shownWindow<CommandGroupDialog>();
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->windowTitle(), QStringLiteral("修改分组"));
    rename->nameField()->setText(QStringLiteral("运维"));
    saveOf(rename)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->state.commandGroups.at(0)->name == QStringLiteral("运维"); }));
    // After the rename both groups are called "运维", so the id is the way to tell them apart.
    const QString added = service->state.commandGroups.at(0)->id;
    groups->deleteGroup(added);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->state.commandGroups.size() == 1; }));
    // The added group has no commands, so it is deleted without the message box.
    EXPECT_EQ(command_views::shownWindow<QMessageBox>(), nullptr);
}

TEST_F(AddCommandTest, EditorBoldsTheWordTableOverTheBashColours)
{
    CommandCodeEditor editor({});
    editor.setText(QStringLiteral("ps -rf | grep {[$名]} # done"));
    // Scintilla styles lazily, before painting; this styles it all now.
    editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    // Scintilla counts positions in UTF-8 bytes, so offsets must come from the encoded text. "名"
    // takes three bytes, which puts "#" at byte 23, while its index in the QString is 21.
    const auto styleAt = [&](int byte) { return int(editor.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, byte)); };
    const QByteArray bytes = editor.text().toUtf8();
    EXPECT_EQ(styleAt(bytes.indexOf("grep")), CommandCodeLexer::wordStyle("grep"));
    EXPECT_EQ(styleAt(bytes.indexOf("{[")), CommandCodeLexer::wordStyle("{["));
    EXPECT_EQ(styleAt(bytes.indexOf("$")), CommandCodeLexer::wordStyle("$"));
    EXPECT_EQ(styleAt(bytes.indexOf("]}")), CommandCodeLexer::wordStyle("]}"));
    // Three bytes past "#" is the "o" of "done", well inside the comment and not on its first
    // character.
    EXPECT_EQ(styleAt(bytes.indexOf("# done") + 3), int(CommandCodeLexer::Comment));
    // "ps" keeps the Bash lexer's own style, while "grep" above gets one from the word table.
    EXPECT_EQ(styleAt(bytes.indexOf("ps")), int(CommandCodeLexer::BuiltIn));
    auto *lexer = static_cast<CommandCodeLexer *>(editor.lexer());
    EXPECT_TRUE(lexer->defaultFont(CommandCodeLexer::wordStyle("grep")).bold());
    EXPECT_TRUE(lexer->defaultFont(CommandCodeLexer::wordStyle("ls")).italic());
    // rgba() puts alpha in the top byte, so 0xFF means opaque and CC7832 is the colour itself.
    EXPECT_EQ(lexer->defaultColor(CommandCodeLexer::wordStyle("grep")).rgba(), 0xFFCC7832);
}

TEST_F(AddCommandTest, ACommandWhoseGroupIsGoneStaysInItUntilAnotherIsPicked)
{
    auto command = std::make_shared<CommandModel>();
    command->id = QStringLiteral("c2");
    command->name = QStringLiteral("孤儿");
    command->code = QStringLiteral("uptime");
    // No stored group has this id, so the group field has nothing to select.
    command->groupId = QStringLiteral("gone");
    command->createTime = QStringLiteral("2025-01-01 09:00:00");
    ASSERT_TRUE(wait([&](auto done) { service->addCommand(command, done); }).ok());

    CommandInfo *info = form(open(command));
    EXPECT_EQ(info->groupField()->currentIndex(), -1) << "no group of the list is claimed";
    info->nameField()->setText(QStringLiteral("改名"));
    info->saveButton()->click();
    // Saving updates the very object that was passed to the dialog, so the test can watch its
    // version go from 1 to 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return command->version == 2; }));
    // Saving with no group selected must keep the old groupId. Falling back to "0" would quietly
    // move the command, which the next check rules out.
    EXPECT_EQ(command->groupId, QStringLiteral("gone"));
    EXPECT_TRUE(service->listCommandByGroupId(QStringLiteral("0")).value().isEmpty());
}
