/*
 * Drives the status bar of a terminal session the way a user would and checks what it shows and
 * starts. The pure formatting of monitor samples is tested without a fixture. The bar tests open a
 * session from a host, build a SupervisoryControl on its TermModel, then either set the model's
 * observable values or click through the fixture's window. What comes back is read from labels,
 * tooltips, redraw counts, panel state, captured toast titles or callbacks placed in the shared
 * StatusBarTools. Option lists and dialogs are found among the application's top-level widgets, so
 * events have to be processed after a choice before looking for what is still open.
 */
#include "view/term/page/term_page_fixture.h"

#include "core/common/locator.h"
#include "core/common/toast.h"
#include "core/logic/forward/forward_service_logic.h"
#include "core/model/forward_model.h"
#include "core/model/term_model.h"
#include "core/model/watch_files.h"
#include "view/common/breathing_icon.h"
#include "view/common/glass_dialog.h"
#include "view/look/custom_app_theme.h"
#include "view/desktop/term/status_bar/network_readout.h"
#include "view/desktop/term/status_bar/status_bar_tools.h"
#include "view/desktop/term/status_bar/status_option_list.h"
#include "view/desktop/term/status_bar/status_readout.h"
#include "view/desktop/term/status_bar/status_readouts.h"
#include "view/desktop/term/status_bar/status_tool_button.h"
#include "view/desktop/term/status_bar/supervisory_control.h"
#include "view/desktop/term/all_code_send.h"
#include "view/desktop/term/highlight/highlight_settings_page.h"
#include "view/desktop/term/term_log/term_log.h"
#include "view/desktop/term/tunnel/tunnel_widget.h"
#include "view/desktop/term/term_logic.h"
#include "view/desktop/term/term_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Lets a plain array of narrow literals hold Chinese labels and turns each into a QString only
// when it is used.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Builds one interface with its samples, each a receive rate followed by a send rate. The last
// sample is the one shown, and a null name stands for an interface that reported none.
NetworkStat interfaceWith(const std::optional<QString> &name, QList<NetworkRate> history)
{
    NetworkStat stat;
    stat.interface = name;
    stat.history = std::move(history);
    return stat;
}

// Finds the open option list by its content, since other dialogs are GlassDialogs too. Hidden ones
// are skipped, so a null result means that no list is on screen.
StatusOptionList *shownOptions()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<GlassDialog *>(widget); dialog && dialog->isVisible())
            if (auto *list = dialog->findChild<StatusOptionList *>())
                return list;
    }
    return nullptr;
}

// topLevelWidgets() returns a list of its own, so closing widgets does not disturb the loop. The
// events are run afterwards so that what the closing queued is handled before the caller goes on.
void closeDialogs()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<GlassDialog *>(widget) && widget->isVisible())
            widget->close();
    QApplication::processEvents();
}

// Adds to the page fixture a record of toast titles, a lookup of the opened session and clicks
// that travel through a real window.
class SupervisoryControlTest : public TermPageFixture
{
protected:
    SupervisoryControlTest()
    {
        // The handler is global and captures this object, so it must be taken down again before
        // the fixture is gone. Only the title is kept; text, kind and duration are dropped.
        Toast::setHandler([this](const QString &title, const QString &, Toast::Kind, int) { toasts.append(title); });
    }
    ~SupervisoryControlTest() override
    {
        // Dialogs close while the toast handler is still set and the list it appends to is still
        // alive. The members and the base fixture are destroyed only after this body.
        closeDialogs();
        Toast::setHandler({});
    }

    // Takes the id that open() returns, so that a host can be turned into its session model in one
    // expression.
    std::shared_ptr<TermModel> session(const QString &id) { return state().mainTerms.find(id); }

    // Keeps the order of the bar's buttons, so comparing the result checks the sequence as well as
    // the selection of tools.
    QStringList labels(const SupervisoryControl &bar)
    {
        QStringList shown;
        for (const StatusToolButton *button : bar.toolButtons())
            shown << button->label()->text();
        return shown;
    }

    // Through the window, as the pointer does: the release goes to whichever widget took the press.
    void press(QWidget *widget)
    {
        // mapTo() below needs the fixture's window as an ancestor of the widget. A bar or list
        // that still stands in a top level of its own is therefore passed to show() first.
        QWidget *top = widget->window();
        if (top != &window)
            show(top);
        // The click goes to the native window at the widget's centre, not to the widget. Qt picks
        // the receiver itself, so a button that is covered by something else would not get it.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&window, widget->rect().center()));
    }

    // Titles in the order they were raised. last() may be read only after something was raised, as
    // QList does not allow it on an empty list.
    QStringList toasts;
};

// Needs neither a session nor a window, because StatusReadouts turns plain sample data into text.
TEST(StatusReadoutsTest, ReadoutsFromMonitorSamples)
{
    CpuGroup cpu;
    cpu.avg.usage = 12.3;
    // With no sample there is a bare dash without the CPU prefix, which keeps "not measured yet"
    // apart from a usage of 0.0%.
    EXPECT_EQ(StatusReadouts::cpu(std::nullopt), QStringLiteral("-"));
    EXPECT_EQ(StatusReadouts::cpu(cpu), QStringLiteral("CPU: 12.3%"));
    cpu.avg.usage = 100;
    EXPECT_EQ(StatusReadouts::cpu(cpu), QStringLiteral("CPU: 100.0%"));

    struct MemoryCase
    {
        // Either value may be missing from a sample independently of the other, so both gaps have
        // a case below.
        std::optional<qint64> total;
        std::optional<qint64> used;
        QString shown;
    };
    // The percentage is cut, not rounded: 456 of 1000 is 45.6 and shows as 45%. A zero total or a
    // missing value gives 0% instead of a division that has no result. The trailing space is part
    // of the expected text.
    for (const MemoryCase &item : QList<MemoryCase>{{0, 0, QStringLiteral("内存: 0% ")},
                                                    {1000, 456, QStringLiteral("内存: 45% ")},
                                                    {std::nullopt, 456, QStringLiteral("内存: 0% ")},
                                                    {1000, std::nullopt, QStringLiteral("内存: 0% ")},
                                                    {3, 3, QStringLiteral("内存: 100% ")}}) {
        MemoryModel memory;
        memory.total = item.total;
        memory.used = item.used;
        EXPECT_EQ(StatusReadouts::memory(memory), item.shown);
    }

    FileSystemData disks;
    EXPECT_EQ(StatusReadouts::rootFileSystem(disks), QStringLiteral("文件管理: -"));
    FileSystemInfo boot;
    // A mount other than the root comes first and carries a percentage of its own. The dash must
    // stay, which shows that the lookup goes by the mount "/" and not by position.
    boot.mount = QStringLiteral("/boot");
    boot.percent = QStringLiteral("90%");
    disks.fsSize.append(boot);
    EXPECT_EQ(StatusReadouts::rootFileSystem(disks), QStringLiteral("文件管理: -"));
    FileSystemInfo root;
    root.mount = QStringLiteral("/");
    root.percent = QStringLiteral("37%");
    disks.fsSize.append(root);
    EXPECT_EQ(StatusReadouts::rootFileSystem(disks), QStringLiteral("文件管理: 37%"));

    NetworkStatModel network;
    // The first interface has two samples, so a result of 1.50 KB/s proves that the last one is
    // used: 1536.7 / 1024 is about 1.5007. Its send rate of 1023.9 is below 1024, so it stays in
    // bytes and is cut to 1023. The second interface reaches the next units with exact multiples,
    // 5 MB and 3 GB.
    network.networkStat = {interfaceWith(QStringLiteral("eth0"), {{1.0, 2.0}, {1536.7, 1023.9}}),
                           interfaceWith(QStringLiteral("wlan0"), {{5 * 1048576.0, 3 * 1073741824.0}}),
                           interfaceWith(std::nullopt, {})};
    struct RateCase
    {
        QString chosen;
        QString receiving;
        QString sending;
    };
    // An empty choice takes the first interface, and so does a name that is no longer in the list,
    // such as gone0. An interface that disappears thus leaves the readout with rates to show.
    for (const RateCase &item : QList<RateCase>{{QString(), QStringLiteral("1.50 KB/s"), QStringLiteral("1023 B/s")},
                                                {QStringLiteral("wlan0"), QStringLiteral("5.00 MB/s"),
                                                 QStringLiteral("3.00 GB/s")},
                                                {QStringLiteral("gone0"), QStringLiteral("1.50 KB/s"),
                                                 QStringLiteral("1023 B/s")}}) {
        const NetworkRate rates = StatusReadouts::rates(network, item.chosen);
        EXPECT_EQ(StatusReadouts::rate(rates.rxRate), item.receiving) << item.chosen.toStdString();
        EXPECT_EQ(StatusReadouts::rate(rates.txRate), item.sending) << item.chosen.toStdString();
    }
    // No interfaces at all, and below an interface without samples, must both give zero rates
    // rather than read an element that does not exist.
    EXPECT_EQ(StatusReadouts::rate(StatusReadouts::rates({}, {}).rxRate), QStringLiteral("0 B/s"));
    NetworkStatModel quiet;
    quiet.networkStat = {interfaceWith(QStringLiteral("eth0"), {})};
    EXPECT_EQ(StatusReadouts::rate(StatusReadouts::rates(quiet, {}).txRate), QStringLiteral("0 B/s"));
    EXPECT_EQ(StatusReadouts::interfaceName(network.networkStat.at(2)), QStringLiteral("unknown"));
}

TEST_F(SupervisoryControlTest, EachSessionKindShowsTheToolsItCanUse)
{
    // Takes its user, address and port from deadHost and sets another encoding, so that the
    // session can be compared with deadHost's: the same tools, but no readouts.
    auto codePageHost = std::make_shared<HostModel>();
    codePageHost->id = QStringLiteral("gbk");
    codePageHost->name = codePageHost->id;
    codePageHost->username = deadHost->username;
    codePageHost->ipAddress = deadHost->ipAddress;
    codePageHost->port = deadHost->port;
    codePageHost->encoding = QStringLiteral("gbk (compatible with GB-2312)");
    storeHost(codePageHost);
    struct Case
    {
        std::shared_ptr<HostModel> host;
        QStringList labels;
        bool readouts;
    };
    // A serial session lacks the editor and the tunnel, which leaves seven of the nine tools in
    // the same order.
    const QStringList all{"编辑器", "批执行", "隧道", "高亮", "快捷键", "重连", "小O助手", "命令", "录制"};
    const QStringList serial{"批执行", "高亮", "快捷键", "重连", "小O助手", "命令", "录制"};
    for (const Case &item : QList<Case>{{deadHost, all, true}, {codePageHost, all, false}, {serialHost, serial, false}}) {
        SupervisoryControl bar(session(open(item.host)));
        EXPECT_EQ(labels(bar), item.labels) << item.host->id.toStdString();
        // The three readouts and the network readout come and go together; without them the list
        // is empty and the network pointer is null, so callers have to check it.
        EXPECT_EQ(bar.readouts().size(), item.readouts ? 3 : 0) << item.host->id.toStdString();
        EXPECT_EQ(bar.networkReadout() != nullptr, item.readouts) << item.host->id.toStdString();
    }
}

TEST_F(SupervisoryControlTest, ButtonsShowTheirTooltipsAndColours)
{
    SupervisoryControl bar(session(open(deadHost)));
    const QList<std::pair<QString, QString>> tips{
        {"编辑器", "当前暂无文件在编辑"}, {"批执行", "批量执行"}, {"隧道", "SSH隧道"}, {"高亮", "自定义高亮"},
        {"快捷键", "快捷键"}, {"重连", "重连"}, {"小O助手", "小O助手"}, {"命令", "快捷命令"}, {"录制", "会话录制"}};
    for (const auto &[label, tip] : tips) {
        StatusToolButton *button = bar.toolButton(label);
        // Stops the test here when a label is unknown, since the next lines dereference the
        // button.
        ASSERT_NE(button, nullptr) << label.toStdString();
        EXPECT_EQ(button->toolTip(), tip);
        EXPECT_EQ(button->label()->font().pixelSize(), StatusToolButton::kLabelPixels);
        // The tolerance absorbs the rounding of the colour's stored alpha; the font size above has
        // to match exactly.
        EXPECT_NEAR(button->label()->palette().color(QPalette::WindowText).alphaF(), 0.7, 0.01);
    }
    const QStringList readoutTips{"Cpu数据", "内存数据", "文件管理"};
    // The position in readouts() is fixed as CPU, memory, file system. The other tests rely on the
    // same indices.
    for (qsizetype i = 0; i < readoutTips.size(); ++i) {
        StatusReadout *readout = bar.readouts().at(i);
        EXPECT_EQ(readout->toolTip(), readoutTips.at(i));
        EXPECT_EQ(readout->text()->font().pixelSize(), StatusReadout::kTextPixels);
        EXPECT_NEAR(readout->text()->palette().color(QPalette::WindowText).alphaF(), 0.8, 0.01);
    }
    // This is the live list the bar watches, not a copy. The tooltip must follow it on the
    // existing bar: two files give the editor's text, and clearing the list brings the first text
    // back.
    auto &edited = Locator::get<TermLogic>().state.watchFiles;
    edited.assign({std::make_shared<WatchFiles>(), std::make_shared<WatchFiles>()});
    EXPECT_EQ(bar.toolButton(QStringLiteral("编辑器"))->toolTip(), QStringLiteral("文本编辑器"));
    edited.clear();
    EXPECT_EQ(bar.toolButton(QStringLiteral("编辑器"))->toolTip(), QStringLiteral("当前暂无文件在编辑"));
}

// A monitor tick redraws only the readouts whose value it changed.
TEST_F(SupervisoryControlTest, ReadoutsFollowOnlyTheirOwnValues)
{
    const auto model = session(open(deadHost));
    SupervisoryControl bar(model);
    const QList<StatusReadout *> readouts = bar.readouts();
    ASSERT_EQ(readouts.size(), 3);
    // Before the first monitor sample each readout already shows its text for missing data, the
    // same ones the formatting test expects.
    EXPECT_EQ(readouts.at(0)->text()->text(), QStringLiteral("-"));
    EXPECT_EQ(readouts.at(1)->text()->text(), QStringLiteral("内存: 0% "));
    EXPECT_EQ(readouts.at(2)->text()->text(), QStringLiteral("文件管理: -"));
    EXPECT_EQ(bar.networkReadout()->sending()->text(), QStringLiteral("0 B/s"));
    EXPECT_GE(readouts.at(0)->text()->minimumWidth(), SupervisoryControl::kCpuMinWidth);
    EXPECT_GE(bar.networkReadout()->sending()->minimumWidth(), NetworkReadout::kRateWidth);
    // Building the bar may already have counted redraws, so the checks below compare with these
    // counts and not with zero.
    const QList<int> before{readouts.at(0)->redraws(), readouts.at(1)->redraws(), readouts.at(2)->redraws()};

    CpuGroup cpu;
    cpu.avg.usage = 42.5;
    // The checks follow without running events, so setting the value has to update the label
    // before set() returns.
    model->monitor.cpu.set(cpu);
    EXPECT_EQ(readouts.at(0)->text()->text(), QStringLiteral("CPU: 42.5%"));
    EXPECT_EQ(readouts.at(0)->redraws(), before.at(0) + 1);
    EXPECT_EQ(readouts.at(1)->redraws(), before.at(1));
    EXPECT_EQ(readouts.at(2)->redraws(), before.at(2));

    NetworkStatModel network;
    network.networkStat = {interfaceWith(QStringLiteral("eth0"), {{1536.7, 1023.9}}),
                           interfaceWith(QStringLiteral("eth1"), {{10, 20}})};
    // No interface has been chosen yet, so the rates come from eth0, the first in the list.
    model->monitor.network.set(network);
    EXPECT_EQ(bar.networkReadout()->receiving()->text(), QStringLiteral("1.50 KB/s"));
    EXPECT_EQ(bar.networkReadout()->sending()->text(), QStringLiteral("1023 B/s"));
    EXPECT_EQ(readouts.at(0)->redraws(), before.at(0) + 1);

    // The interface chooser lists the interfaces; a choice changes what the rates show.
    press(bar.networkReadout());
    StatusOptionList *chooser = shownOptions();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->buttons().size(), 2);
    EXPECT_EQ(chooser->buttons().at(1)->text(), QStringLiteral("eth1"));
    // The click stores the choice in the session's monitor, and the rates are read again from
    // eth1, whose only sample is 10 received and 20 sent. Running the events lets the list close
    // before it is searched for below.
    chooser->buttons().at(1)->click();
    QApplication::processEvents();
    EXPECT_EQ(model->monitor.selectedInterface.value(), QStringLiteral("eth1"));
    EXPECT_EQ(bar.networkReadout()->receiving()->text(), QStringLiteral("10 B/s"));
    EXPECT_EQ(shownOptions(), nullptr);
}

TEST_F(SupervisoryControlTest, ReadoutsOpenTheirViewsOfTheToolPanel)
{
    SupervisoryControl bar(session(open(deadHost)));
    // Starts from a closed panel, since a width of zero is what closed means here. The presses
    // then go through opening on the monitor, closing it, and opening again on the file view.
    state().panelWidth.set(0);
    press(bar.readouts().at(0));
    EXPECT_EQ(state().panelView.value(), PanelView::Monitor);
    EXPECT_GT(state().panelWidth.value(), 0);
    // The memory readout on the open monitor closes it.
    press(bar.readouts().at(1));
    EXPECT_EQ(state().panelWidth.value(), 0);
    press(bar.readouts().at(2));
    EXPECT_EQ(state().panelView.value(), PanelView::Sftp);
}

// Every tool goes through its entry; an unset entry does nothing.
TEST_F(SupervisoryControlTest, ToolButtonsRunTheirTools)
{
    const auto model = session(open(deadHost));
    SupervisoryControl bar(model);
    StatusBarTools &tools = Locator::get<StatusBarTools>();
    // Runs before any entry is set and asserts nothing: coming through the presses is the check.
    // The record below starts empty only afterwards.
    for (const char *label : {"编辑器", "批执行", "隧道", "高亮", "快捷键", "小O助手", "命令"})
        press(bar.toolButton(text(label)));

    // The entries set below capture these locals by reference, so they may run only while this
    // test body does.
    QStringList ran;
    std::shared_ptr<TermModel> tunnelsOf;
    tools.editedFiles = [&](const QPoint &) { ran << "编辑器"; };
    tools.sendToAll = [&] { ran << "批执行"; };
    tools.tunnels = [&](const std::shared_ptr<TermModel> &of) { tunnelsOf = of; ran << "隧道"; };
    tools.highlights = [&] { ran << "高亮"; };
    tools.keyBindings = [&] { ran << "快捷键"; };
    tools.assistant = [&] { ran << "小O助手"; };
    tools.commands = [&] { ran << "命令"; };
    // The editor stands first so that labels.mid(1) is exactly the expected record while no file
    // is edited. Reconnecting is pressed separately below, and recording has its own test.
    const QStringList labels{"编辑器", "批执行", "隧道", "高亮", "快捷键", "小O助手", "命令"};
    for (const QString &label : labels)
        press(bar.toolButton(label));
    // The editor menu opens only while files are edited.
    EXPECT_EQ(ran, labels.mid(1));
    // One edited file is enough to let the same button reach its entry.
    Locator::get<TermLogic>().state.watchFiles.append(std::make_shared<WatchFiles>());
    press(bar.toolButton(QStringLiteral("编辑器")));
    EXPECT_EQ(ran.last(), QStringLiteral("编辑器"));
    // The tunnel tool must receive the bar's own session, compared here as the same object.
    EXPECT_EQ(tunnelsOf, model);

    // Reconnecting starts at once, without a question.
    ASSERT_TRUE(failed(model->id));
    // The first attempt has to be over before this press, otherwise a Connecting status could
    // still be left from opening the session.
    press(bar.toolButton(QStringLiteral("重连")));
    EXPECT_TRUE(waitFor([&] { return model->status.value() == TermStatus::Connecting; }, 5000));
    // Waits out the second attempt too, so that the test does not end in the middle of a
    // connection.
    EXPECT_TRUE(failed(model->id));
}

// A lost serial session has no Enter to reconnect: the bar's button opens its port again.
TEST_F(SupervisoryControlTest, TheReconnectButtonOpensASerialPortAgain)
{
    const auto model = session(open(serialHost));
    ASSERT_TRUE(failed(model->id));
    QStringList printed;
    // Connected only after the first failure, so any text collected comes from the port being
    // opened again.
    QObject::connect(model.get(), &TermModel::printed, model.get(), [&](const QString &text) { printed << text; });
    SupervisoryControl bar(model);
    press(bar.toolButton(QStringLiteral("重连")));
    // The printed text is the evidence that an attempt was made, because the status alone is
    // Disconnected before and after it.
    EXPECT_TRUE(waitFor([&] { return !printed.isEmpty(); }, 5000));
    EXPECT_EQ(model->status.value(), TermStatus::Disconnected);
}

TEST_F(SupervisoryControlTest, TheTunnelIconBreathesWhileTheHostHasTunnels)
{
    SupervisoryControl bar(session(open(deadHost)));
    EXPECT_FALSE(bar.tunnelIcon()->isBreathing());
    auto forward = std::make_shared<ForwardModel>();
    forward->uuid = QStringLiteral("t1");
    forward->hostUUID = deadHost->id;
    ForwardServiceLogic &forwards = Locator::get<ForwardServiceLogic>();
    // The service answers through a callback; wait() turns that into a Status, so the icon is
    // checked only once the tunnel has been added.
    ASSERT_TRUE(wait([&](auto done) { forwards.addForward(forward, done); }).ok());
    EXPECT_TRUE(bar.tunnelIcon()->isBreathing());
    auto elsewhere = std::make_shared<ForwardModel>();
    // This tunnel belongs to another host and remains after t1 is deleted. The icon may stop only
    // if it looks at its own host's tunnels and not at whether there are any.
    elsewhere->uuid = QStringLiteral("t2");
    elsewhere->hostUUID = serialHost->id;
    const Status added = wait([&](auto done) { forwards.addForward(elsewhere, done); });
    ASSERT_TRUE(added.ok()) << added.error().toStdString();
    ASSERT_TRUE(wait([&](auto done) { forwards.deleteForward(forward->uuid, done); }).ok());
    EXPECT_FALSE(bar.tunnelIcon()->isBreathing());
}

// The dialog offers start or stop by the flag, and the replay viewer either way. The recording goes to the
// fixture's own documents folder.
TEST_F(SupervisoryControlTest, TheRecordingDialogStartsAndStopsTheRecording)
{
    const auto model = session(open(deadHost));
    SupervisoryControl bar(model);
    EXPECT_FALSE(bar.recordingIcon()->isBreathing());
    int replays = 0;
    // Counts the openings in place of showing the viewer, so the last step can tell that its
    // choice reached the entry.
    Locator::get<StatusBarTools>().recordings = [&] { ++replays; };

    press(bar.toolButton(QStringLiteral("录制")));
    StatusOptionList *dialog = shownOptions();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->buttons().size(), 2);
    // endsWith leaves whatever precedes the wording on the button unchecked.
    EXPECT_TRUE(dialog->buttons().at(0)->text().endsWith(QStringLiteral("开始录制")));
    EXPECT_TRUE(dialog->buttons().at(1)->text().endsWith(QStringLiteral("打开回放工具")));
    dialog->buttons().at(0)->click();
    QApplication::processEvents();
    EXPECT_TRUE(model->isRecording.value());
    EXPECT_TRUE(bar.recordingIcon()->isBreathing());
    EXPECT_EQ(toasts.last(), QStringLiteral("已开始录制"));

    press(bar.toolButton(QStringLiteral("录制")));
    // The choice closed the previous list, so the pointer has to be fetched again after the press;
    // the new list takes its wording from the current recording flag.
    dialog = shownOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->buttons().at(0)->text().endsWith(QStringLiteral("停止录制")));
    dialog->buttons().at(0)->click();
    QApplication::processEvents();
    EXPECT_FALSE(model->isRecording.value());
    EXPECT_FALSE(bar.recordingIcon()->isBreathing());
    EXPECT_EQ(toasts.last(), QStringLiteral("已停止录制"));

    press(bar.toolButton(QStringLiteral("录制")));
    // The replay entry keeps index 1 whether the first button offers to start or to stop.
    shownOptions()->buttons().at(1)->click();
    EXPECT_EQ(replays, 1);
}

// The replay viewer is opened by a choice in an option list that has closed itself, leaving no active window;
// every dialog of the bar is opened that way here and must still be sized by the window the user works in.
TEST_F(SupervisoryControlTest, DialogsOpenedAfterAnOptionListClosedFillTheirWindow)
{
    const auto model = session(open(deadHost));
    // A window shown and never activated, as a main window the list leaves without an active window.
    QWidget window;
    // This local hides the fixture's member of the same name inside the test body. press() still
    // works with the member, and so hands this widget to show() when it finds the bar under
    // another top level.
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.resize(1200, 800);
    // Owned by the window through its parent, so it is not deleted here.
    auto *bar = new SupervisoryControl(model, &window);
    window.show();
    // Pairs a dialog with a name that appears in the trace when one of the rounds fails.
    struct Opening
    {
        const char *name;
        std::function<void()> open;
    };
    const Opening openings[] = {
        {"replay viewer", [] { TermLog::showDialog(); }},
        {"send to all", [] { AllCodeSend::showDialog(); }},
        {"tunnels", [model] { TunnelWidget::showDialog(model); }},
        {"highlights", [] { HighlightSettingsPage::showDialog(nullptr, HighlightSettingsPage::kHeightFromStatusBar); }},
    };
    for (const Opening &opening : openings) {
        SCOPED_TRACE(opening.name);
        // Borrows the replay entry for each dialog in turn, so that all four are opened from the
        // second button of a closing option list.
        Locator::get<StatusBarTools>().recordings = opening.open;
        press(bar->toolButton(QStringLiteral("录制")));
        ASSERT_NE(shownOptions(), nullptr);
        shownOptions()->buttons().at(1)->click();
        QApplication::processEvents();
        // The option list must be gone by now; what remains visible is the dialog that the choice
        // opened.
        GlassDialog *shown = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<GlassDialog *>(widget); dialog && dialog->isVisible())
                shown = dialog;
        }
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->parentWidget(), nullptr);
        // A dialog sized without a proper window would come out too small. For a parent 800 high
        // the panel must exceed 266.
        EXPECT_GT(shown->panel()->height(), shown->parentWidget()->height() / 3);
        // A dialog left open would be found again in the next round and could pass for the new
        // one.
        closeDialogs();
    }
}

TEST(BreathingIconTest, BreathesOnlyWhileActiveAndIsStillInItsColourOtherwise)
{
    const QColor still(0x80, 0x80, 0x80);
    const QColor breathTo(0x4C, 0xAF, 0x50);
    BreathingIcon icon(false, still, breathTo, QStringLiteral("swap_horiz"), 200);
    // It breathes where it can be seen.
    icon.show();
    EXPECT_FALSE(icon.isBreathing());
    // At rest the colour must match exactly, alpha included, and not merely be close to it.
    EXPECT_EQ(icon.currentColor(), still);
    EXPECT_EQ(icon.size(), QSize(BreathingIcon::kSize, BreathingIcon::kSize));

    icon.setActive(true);
    EXPECT_TRUE(icon.isBreathing());
    QList<float> alphas;
    // Twenty samples, each after at least 20 ms, cover 400 ms or more of the animation.
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(20);
        alphas << icon.currentColor().alphaF();
    }
    // Asks only that the alpha changed between samples, so the test does not depend on which
    // moments the timer happened to hit.
    EXPECT_LT(*std::min_element(alphas.begin(), alphas.end()), *std::max_element(alphas.begin(), alphas.end()));

    icon.setActive(false);
    EXPECT_FALSE(icon.isBreathing());
    EXPECT_EQ(icon.currentColor(), still);
    // Active from the start breathes at once.
    BreathingIcon born(true, still, breathTo, QStringLiteral("fiber_manual_record"), 200);
    // This icon is never shown, so isBreathing() has to report the active state even for an icon
    // that is not visible.
    EXPECT_TRUE(born.isBreathing());
}

} // namespace
