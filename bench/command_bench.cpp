// The command panel's list and quick connect's host list at 5,000 rows each, on the offscreen
// platform: rebuilding the command list after the repository's list changed, and one search
// keystroke in quick connect (groups made anew, model reset, visible rows painted).
// Usage: command_bench
#include "core/logic/command/command_state.h"
#include "view/desktop/term/command/command_list_model.h"
#include "view/desktop/term/command/command_row_delegate.h"
#include "view/desktop/term/page/fast_connect_delegate.h"
#include "view/desktop/term/page/fast_connect_list.h"
#include "view/desktop/term/page/fast_connect_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>

#include <cstdio>
#include <functional>

namespace {

constexpr int kRows = 5000;
constexpr int kRepeats = 5;

// The slowest of a few runs, in milliseconds, each ending with the visible rows painted. Run 0
// warms up: the first paint of a process loads its fonts, which an open panel has done long before.
double slowestMs(QListView &view, const std::function<void(int run)> &change)
{
    qint64 slowest = 0;
    for (int run = 0; run <= kRepeats; ++run) {
        QElapsedTimer timer;
        timer.start();
        change(run);
        QApplication::processEvents();
        view.viewport()->repaint();
        if (run > 0)
            slowest = qMax(slowest, timer.nsecsElapsed());
    }
    return double(slowest) / 1e6;
}

void showList(QListView &view)
{
    view.resize(350, 800);
    view.setUniformItemSizes(true);
    view.show();
    QApplication::processEvents();
}

double commandList()
{
    CommandState state;
    QList<std::shared_ptr<CommandModel>> commands;
    for (int i = 0; i < kRows; ++i) {
        auto command = std::make_shared<CommandModel>();
        command->id = QString::number(i);
        command->name = QStringLiteral("命令 %1").arg(i);
        command->code = QStringLiteral("ps -ef | grep {[$进程名称]} | awk '{print $2}' # %1").arg(i);
        commands.append(command);
    }
    CommandListModel model(state);
    QListView view;
    view.setModel(&model);
    view.setItemDelegate(new CommandRowDelegate(&view));
    showList(view);
    return slowestMs(view, [&](int) { state.commands.assign(commands); });
}

double quickFilter()
{
    QList<FastConnectList::HostPtr> hosts;
    const QDateTime base(QDate(2025, 1, 1), QTime(0, 0));
    for (int i = 0; i < kRows; ++i) {
        auto host = std::make_shared<HostModel>();
        host->id = QString::number(i);
        host->name = QStringLiteral("web-%1").arg(i);
        host->ipAddress = QStringLiteral("10.%1.%2.%3").arg(i / 65536).arg(i / 256 % 256).arg(i % 256);
        host->remark = QStringLiteral("机房 %1").arg(i % 17);
        if (i % 3 == 0)
            host->lastConnection = base.addSecs(i);
        hosts.append(host);
    }
    FastConnectModel model;
    QListView view;
    view.setModel(&model);
    view.setItemDelegate(new FastConnectDelegate(&view));
    showList(view);
    model.setGroups(FastConnectList::build(hosts, QString()));
    const QStringList keystrokes{QString(), QStringLiteral("w"), QStringLiteral("we"), QStringLiteral("web"), QStringLiteral("web-"),
                                 QStringLiteral("web-1")};
    return slowestMs(view, [&](int run) { model.setGroups(FastConnectList::build(hosts, keystrokes.at(run))); });
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("command_list: %.2f ms\n", commandList());
    std::printf("quick_filter: %.2f ms\n", quickFilter());
    return 0;
}
