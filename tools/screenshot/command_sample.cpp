/*
 * Fills the command store with sample groups and commands and opens the command views over them
 * for pictures. store() waits for the collections, saves the groups, then the commands, and
 * fetches the list again; open() picks a view by name and hands it a sample where it needs one.
 * store() has to succeed first, since the editor and send views look up a stored command by its
 * id. Ids and times are derived from table positions, so each run stores the same records.
 */
#include "command_sample.h"

#include "event_wait.h"

#include "core/common/locator.h"
#include "core/logic/command/command_params.h"
#include "core/logic/command/command_service_logic.h"
#include "view/desktop/term/all_code_send.h"
#include "view/desktop/term/command/add_command.h"
#include "view/desktop/term/command/command_code_editor.h"
#include "view/desktop/term/command/command_logic.h"
#include "view/desktop/term/command/use_command.h"
#include "view/desktop/term/term_logic.h"

#include <QApplication>
#include <QLineEdit>

namespace CommandSample {

namespace {

// Serves both tables: for a group the last field is its own id and the code is empty, for a
// command it is the id of the group it belongs to.
struct Sample
{
    const char *name;
    const char *code;
    const char *group;
};

constexpr Sample kGroups[] = {{"部署", "", "g-deploy"}, {"日志排查", "", "g-logs"}};
constexpr Sample kCommands[] = {
    {"查找进程", "ps -ef | grep {[$进程名称]}", "0"},
    {"新建目录并进入", "mkdir -p {[$文件夹名称]} && cd {[$文件夹名称]}", "0"},
    {"磁盘占用", "df -h && du -sh /var/log/*", "0"},
    {"改权限", "chmod -R {[$权限]} {[$路径]}\nchown -R {[$用户]} {[$路径]}", "0"},
    {"查看端口", "ss -tlnp | grep {[$端口]}", "0"},
    {"滚动日志", "tail -f /var/log/syslog", "g-logs"},
};

// Ids count from 0, so this is the fourth command, the one with four placeholders. Moving rows in
// kCommands changes what the editor and send views show.
std::shared_ptr<CommandModel> sampleWithParams()
{
    return Locator::get<CommandServiceLogic>().getCommandById(QStringLiteral("sample-3"));
}

} // namespace

Status store()
{
    CommandServiceLogic &service = Locator::getOrPut<CommandServiceLogic>();
    // The repository opens its collections after start-up, the groups last; a store call
    // fails until then.
    if (!EventWait::until([&] { return service.fetchCommandByGroupId(QString(CommandLogic::kRootGroup)).ok(); }))
        return Status::failure(QStringLiteral("the command collections did not open"));
    int n = 0;
    for (const Sample &sample : kGroups) {
        auto group = std::make_shared<CommandGroupModel>();
        group->id = QString::fromUtf8(sample.group);
        group->name = QString::fromUtf8(sample.name);
        // The counter fills a single digit, so the dates stay valid for up to nine groups.
        group->createTime = QStringLiteral("2025-03-0%1 10:00:00").arg(++n);
        // A store call can fail while the group collection is still closed, so it is repeated
        // until it succeeds or the time runs out.
        if (!EventWait::until([&] { return EventWait::forStatus([&](auto done) { service.addCommandGroup(group, done); }).ok(); }))
            return Status::failure(QStringLiteral("the sample group was not stored"));
    }
    n = 0;
    for (const Sample &sample : kCommands) {
        auto command = std::make_shared<CommandModel>();
        command->id = QStringLiteral("sample-%1").arg(n);
        command->name = QString::fromUtf8(sample.name);
        command->code = QString::fromUtf8(sample.code);
        // The parameters are derived from the code text, so the table can't disagree with itself.
        command->codeParams = CommandParams::extractSpecialParams(command->code);
        command->groupId = QString::fromUtf8(sample.group);
        // Later rows get earlier times: the first is 09:09, the sixth 09:04. The counter moves on
        // here, after the id has used it, and the single digit allows ten commands.
        command->createTime = QStringLiteral("2025-03-07 09:0%1:00").arg(9 - n++);
        // No retry is needed: the groups open last and have been stored by now.
        if (Status stored = EventWait::forStatus([&](auto done) { service.addCommand(command, done); }); !stored)
            return stored;
    }
    // The first fetch ran before any sample existed, so the service reads the group again.
    const Status fetched = service.fetchCommandByGroupId(QString(CommandLogic::kRootGroup));
    return fetched;
}

Status open(const QString &view)
{
    CommandLogic &logic = Locator::getOrPut<CommandLogic>();
    if (view == kPanel) {
        Locator::get<TermLogic>().openRight(PanelView::Commands);
    } else if (view == kEditor || view == kNew) {
        // Null stands for a new command. The value is set before the dialog is shown, so the
        // dialog can start from it.
        logic.editCommand.set(view == kEditor ? sampleWithParams() : nullptr);
        logic.changeAddSelectedTab(CommandLogic::kCommandTab);
        AddCommand::showDialog();
    } else if (view == kSend) {
        logic.useCommand.set(sampleWithParams());
        UseCommand::showDialog();
        // The dialog is looked up among the top-level windows, since the call above gives no
        // pointer to it. Only the first parameter is filled, and the empty check guards first().
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *send = widget->findChild<UseCommand *>(); send && !send->fields().isEmpty())
                send->fields().first()->setText(QStringLiteral("755"));
        }
    } else if (view == kSendAll) {
        AllCodeSend::showDialog();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // The lines end in both CRLF and LF, and the last one holds quotes and a substitution.
            if (auto *all = widget->findChild<AllCodeSend *>())
                all->codeField()->setText(QStringLiteral("cd /var/log\r\nls -la | grep syslog\necho \"done: $(date)\""));
        }
    } else {
        return Status::failure(QStringLiteral("--command-view wants panel, editor, new, send or send-all, not ") + view);
    }
    return {};
}

} // namespace CommandSample
