/*
 * Tests the monitoring panel and its parts without a remote host: the tests play the probes by
 * setting readings on a session's monitor, then look at the labels, bars, chart and rows that
 * follow. Small builders make an idle session, a file system and a process with fixed filler
 * values. Some tests call static formatting and colour functions at their band limits. Others
 * count paint events, compare widget lists or split a click into press and release, to hold the
 * widgets to updating in place and to the process that was pressed.
 */
#include "core/model/term_model.h"
#include "core/term/terminal_emulator.h"
#include "support/event_counter.h"
#include "view/desktop/term/monitor/cpu_info_widget.h"
#include "view/desktop/term/monitor/cpu_usage_history_chart.h"
#include "view/desktop/term/monitor/process_details_sheet.h"
#include "view/desktop/term/monitor/process_monitor_table.h"
#include "view/desktop/term/monitor/smooth_progress_bar.h"
#include "view/desktop/term/monitor/storage_info_card.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QChart>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a session with a terminal and a host but no reading set, so a panel on it keeps its
// initial values until a test publishes one.
std::shared_ptr<TermModel> idleSession()
{
    auto host = std::make_shared<HostModel>();
    host->username = QStringLiteral("ops");
    host->ipAddress = QStringLiteral("192.0.2.7");
    return std::make_shared<TermModel>(std::make_unique<TerminalEmulator>(80, 24, 100), host, QStringLiteral("m"),
                                       nullptr);
}

// percent is 50% here whatever size and available say. Tests of the bar's ratio must set it
// themselves, because the ratio follows percent when that holds a number.
FileSystemInfo mounted(const QString &mount, qint64 size, qint64 available)
{
    FileSystemInfo info;
    info.fs = QStringLiteral("/dev/x");
    info.mount = mount;
    info.size = size;
    info.available = available;
    info.percent = QStringLiteral("50%");
    return info;
}

// Memory is fixed at 2.5 percent and memUsage is left unset, so memoryText gives 2.5% unless a
// test fills it in. An empty state stands for a process whose state is not known.
TopProcess process(qint64 pid, const QString &name, double cpu, std::optional<QString> state)
{
    TopProcess entry;
    entry.pid = pid;
    entry.name = name;
    entry.cpu = cpu;
    entry.mem = 2.5;
    entry.state = std::move(state);
    return entry;
}

// Matches the whole text of a label. isVisibleTo asks whether the label would be visible if widget
// were shown, so this also works on cards that are never shown, while labels in a closed section
// do not count.
bool showsText(const QWidget &widget, const QString &text)
{
    for (const QLabel *label : widget.findChildren<QLabel *>())
        if (label->text() == text && label->isVisibleTo(&widget))
            return true;
    return false;
}

} // namespace

// A session that never measured (serial, another encoding, not yet connected) shows the initial values.
TEST(MonitorPanelTest, ASessionWithoutReadingsShowsTheInitialValues)
{
    CpuInfoWidget panel(idleSession());
    panel.resize(400, 1200);
    panel.show();
    EXPECT_EQ(panel.uptimeShown(), QStringLiteral("-"));
    EXPECT_EQ(panel.latencyShown(), QStringLiteral("- ms"));
    EXPECT_FALSE(panel.chartShown());
    EXPECT_TRUE(showsText(panel, QString::fromUtf8(CpuInfoWidget::kNoCpuHistory)));
    EXPECT_EQ(panel.cpuBar().label(), QStringLiteral("CPU:0.0%"));
    EXPECT_EQ(panel.memoryBar().label(), QStringLiteral("已使用:0%/0 KB"));
    EXPECT_TRUE(showsText(panel, QString::fromUtf8(StorageInfoCard::kEmpty)));
    EXPECT_TRUE(showsText(panel, QString::fromUtf8(ProcessMonitorTable::kEmpty)));
}

// A reading that moves a bar by a pixel or two is drawn a few times, not at every frame of its slide; a
// large move still slides, and each ends at its value.
TEST(MonitorPanelTest, ABarIsDrawnAboutOnceAPixelItsEndMoves)
{
    SmoothProgressBar bar(QColor(0x21, 0x96, 0xF3));
    bar.resize(200, SmoothProgressBar::kHeight);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EventCounter paints(QEvent::Paint);
    bar.installEventFilter(&paints);

    // On a bar 200 pixels wide 0.01 is 2 pixels, so a handful of paints is enough for the slide.
    bar.setValue(0.01);
    // The exact comparison is meant: the slide has to end on the value itself, not near it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.shown() == 0.01; }, 3000));
    QTest::qWait(2 * SmoothProgressBar::kAnimationMs / 10);
    EXPECT_LE(paints.count, 4);

    paints.count = 0;
    // From 0.01 to 0.9 is 178 of the 200 pixels, which must take more than four paints.
    bar.setValue(0.9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.shown() == 0.9; }, 3000));
    EXPECT_GT(paints.count, 4) << "a move across the bar slides";
}

// Each section follows the readings the probes publish, and the bars' details open and close on their own.
TEST(MonitorPanelTest, SectionsFollowTheSessionsReadings)
{
    const std::shared_ptr<TermModel> session = idleSession();
    CpuInfoWidget panel(session);
    panel.resize(400, 1200);
    panel.show();

    CpuGroup cpu;
    // Above 100 on purpose: the label and the value keep the 150, and just the drawing is limited
    // to the bar's width.
    cpu.avg.usage = 150;
    session->monitor.cpu.set(cpu);
    EXPECT_EQ(panel.cpuBar().label(), QStringLiteral("CPU:150.0%"));
    EXPECT_DOUBLE_EQ(panel.cpuBar().value(), 1.5);
    // The panel hands out a const reference, but grabbing and clicking need a mutable widget.
    auto *cpuBar = const_cast<SmoothProgressBar *>(&panel.cpuBar());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cpuBar->shown() == 1.5; }, 3000));
    // Drawn clamped: the bar's colour reaches its right end.
    const QImage drawn = cpuBar->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.width() - 3, drawn.height() / 2).rgb(), QColor(0x21, 0x96, 0xF3).rgb());

    MemoryModel memory;
    // 29 of 100 is expected as 28%: in doubles 0.29 * 100 falls just below 29, and the text cuts
    // the fraction instead of rounding.
    memory.used = 29;
    memory.total = 100;
    session->monitor.memory.set(memory);
    EXPECT_TRUE(panel.memoryBar().label().startsWith(QStringLiteral("已使用:28%/"))) << panel.memoryBar().label().toStdString();

    session->monitor.cpuHistory.set({{QStringLiteral("avg"), {CpuUsagePoint{1700000000, 12.5}}}});
    EXPECT_TRUE(panel.chartShown());
    session->monitor.uptimeText.set(QStringLiteral("3 天"));
    EXPECT_EQ(panel.uptimeShown(), QStringLiteral("3 天"));

    // The first click opens the CPU details and the second closes them; the memory details stay
    // shut both times.
    for (const bool expected : {true, false}) {
        QTest::mouseClick(cpuBar, Qt::LeftButton);
        EXPECT_EQ(panel.cpuDetailsShown(), expected);
        EXPECT_FALSE(panel.memoryDetailsShown());
    }
}

// The probes report every few seconds: a new reading changes what is shown in place, without making or
// removing a widget or a chart line, which would cost the window a layout and a polish each time.
TEST(MonitorPanelTest, ANewReadingChangesTheTextsInPlace)
{
    const std::shared_ptr<TermModel> session = idleSession();
    CpuInfoWidget panel(session);
    panel.resize(400, 1200);
    panel.show();
    // Publishes one round of readings, then processes events so that pending updates are done
    // before the widgets are compared.
    const auto read = [&](double usage, qint64 available) {
        CpuGroup cpu;
        // The system share equals the first process's CPU and the user share is one higher. So
        // 87.5% comes from the process row while the details are shut, and 88.5% can come only
        // from the CPU details.
        cpu.avg.system = usage;
        cpu.avg.user = usage + 1;
        session->monitor.cpu.set(cpu);
        TopProcesses busiest;
        busiest.processes = {process(10, QStringLiteral("postgres"), usage, QStringLiteral("R")),
                             process(11, QStringLiteral("sleep"), 0, QStringLiteral("S"))};
        session->monitor.topProcesses.set(busiest);
        session->monitor.cpuHistory.set({{QStringLiteral("avg"), {CpuUsagePoint{1700000000, usage}}},
                                         {QStringLiteral("cpu0"), {CpuUsagePoint{1700000000, usage / 2}}}});
        FileSystemData disks;
        disks.fsSize = {mounted(QStringLiteral("/"), 100 * 1024 * 1024, available)};
        session->monitor.fileSystem.set(disks);
        QApplication::processEvents();
    };
    read(12.5, 50 * 1024 * 1024);
    // The lists hold pointers, so equality later means the same widgets in the same order, not
    // just as many.
    const QList<QWidget *> widgets = panel.findChildren<QWidget *>();
    const QList<QAbstractSeries *> lines = panel.chart().chart()->series();
    ASSERT_EQ(lines.size(), 2);

    // The disk's free space moves by a few bytes, below what its sizes show.
    read(87.5, 50 * 1024 * 1024 - 7);
    EXPECT_EQ(panel.findChildren<QWidget *>(), widgets);
    EXPECT_EQ(panel.chart().chart()->series(), lines);
    EXPECT_TRUE(showsText(panel, QStringLiteral("87.5%"))) << "the process's CPU";
    EXPECT_FALSE(showsText(panel, QStringLiteral("12.5%")));
    // The details were closed during both readings; opening them must show the latest figures, not
    // the first ones.
    QTest::mouseClick(const_cast<SmoothProgressBar *>(&panel.cpuBar()), Qt::LeftButton);
    EXPECT_TRUE(showsText(panel, QStringLiteral("88.5%"))) << "the CPU details";
    EXPECT_FALSE(showsText(panel, QStringLiteral("13.5%")));
}

// The panel sits beside a terminal: opening a bar's details must not take the keys from it.
TEST(MonitorPanelTest, AClickOnABarLeavesTheFocusWhereItWas)
{
    QWidget window;
    auto *terminal = new QLineEdit(&window);
    auto *panel = new CpuInfoWidget(idleSession(), &window);
    panel->setGeometry(0, 40, 400, 800);
    window.resize(400, 840);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    terminal->setFocus();
    QTest::mouseClick(const_cast<SmoothProgressBar *>(&panel->cpuBar()), Qt::LeftButton);
    EXPECT_TRUE(panel->cpuDetailsShown());
    EXPECT_TRUE(terminal->hasFocus());
}

TEST(MonitorPanelTest, DiskCardListsRowsScrollsFromFourAndNeedsTheRoot)
{
    StorageInfoCard card;
    FileSystemData data;
    data.fsSize = {mounted(QStringLiteral("/"), 100, 50), mounted(QStringLiteral("/boot"), 100, 90),
                   mounted(QStringLiteral("/home"), 100, 10)};
    card.setData(data);
    EXPECT_FALSE(card.scrolls());
    EXPECT_TRUE(showsText(card, QString::fromUtf8(StorageInfoCard::kTitle)));
    data.fsSize << mounted(QStringLiteral("/var"), 100, 0);
    card.setData(data);
    EXPECT_TRUE(card.scrolls());
    // Takes / out and leaves three mounts. Without a root entry the card shows its empty text,
    // although there are rows it could list.
    data.fsSize.removeFirst();
    card.setData(data);
    EXPECT_TRUE(showsText(card, QString::fromUtf8(StorageInfoCard::kEmpty))) << "no file system at /";
    EXPECT_FALSE(showsText(card, QString::fromUtf8(StorageInfoCard::kTitle)));
}

TEST(MonitorPanelTest, DiskColoursAndSizesByBand)
{
    const struct
    {
        // A limit belongs to the band it opens: 0.19 still has the first colour and 0.2 has the
        // second. The top band starts at 0.9, so 0.9 and 1.0 look alike.
        double ratio;
        QRgb colour;
    } bands[] = {{0.0, 0xFF00FA9A}, {0.19, 0xFF00FA9A}, {0.2, 0xFF00FF7F}, {0.4, 0xFFFFFF66},
                 {0.6, 0xFFFFA500}, {0.8, 0xFFFF4500}, {0.9, 0xFFFF2E63}, {1.0, 0xFFFF2E63}};
    for (const auto &band : bands)
        EXPECT_EQ(StorageInfoCard::usageColor(band.ratio).rgba(), band.colour) << band.ratio;
    // The input is in KB and the steps are 1024: 1023 stays in KB, 1024 becomes 1.0 MB, and 1024 *
    // 1024 = 1048576 becomes 1.0 GB.
    EXPECT_EQ(StorageInfoCard::formatKBRounded(1023), QStringLiteral("1023 KB"));
    EXPECT_EQ(StorageInfoCard::formatKBRounded(1024), QStringLiteral("1.0 MB"));
    EXPECT_EQ(StorageInfoCard::formatKBRounded(1048576), QStringLiteral("1.0 GB"));
}

// A host whose root has far less available than its size less its use (df: 18 % in use of 264 GB with 82 GB
// available): the bar follows df's figure, which the header shows.
TEST(MonitorPanelTest, TheDiskBarShowsTheFigureOfTheHeader)
{
    FileSystemInfo root = mounted(QStringLiteral("/"), 264212084, 82714700);
    root.percent = QStringLiteral("18%");
    EXPECT_DOUBLE_EQ(StorageInfoCard::usedRatio(root), 0.18);
    root.percent = QStringLiteral("-");
    // With no number in percent the sizes decide: (264212084 - 82714700) / 264212084 is about
    // 0.687, far from the 18% above.
    EXPECT_NEAR(StorageInfoCard::usedRatio(root), 0.687, 0.001);
    // The size is zero, but the 50% from mounted() still decides.
    EXPECT_EQ(StorageInfoCard::usedRatio(mounted(QStringLiteral("/x"), 0, 0)), 0.5);
    FileSystemInfo empty = mounted(QStringLiteral("/x"), 0, 0);
    // With neither a percent nor a size the ratio is 0, without a division by zero.
    empty.percent.clear();
    EXPECT_EQ(StorageInfoCard::usedRatio(empty), 0);
}

TEST(MonitorPanelTest, ProcessLevelsStatesAndMemoryTexts)
{
    const struct
    {
        // Here a limit belongs to the lower level: 50.0 and 80.0 keep its colour, while 50.1 and
        // 80.1 move to the next.
        double percent;
        QRgb colour;
    } levels[] = {{50.0, 0xFF43A047}, {50.1, 0xFFFB8C00}, {80.0, 0xFFFB8C00}, {80.1, 0xFFE53935}};
    for (const auto &level : levels)
        EXPECT_EQ(ProcessMonitorTable::levelColor(level.percent).rgba(), level.colour) << level.percent;

    const struct
    {
        const char *state;
        QRgb colour;
        const char *meaning;
    } states[] = {{"S", 0xFF1E88E5, "睡眠中"}, {"s", 0xFF1E88E5, "睡眠中"}, {"T", 0xFF8E24AA, "已停止"},
                  {"t", 0xFF8E24AA, "已停止"}, {"X", 0xFF757575, "已终止"}, {"I", 0xFF757575, "未知状态"},
                  {"zombie", 0xFFE53935, "僵尸进程"}, {"", 0xFF757575, "未知状态"}};
    for (const auto &state : states) {
        EXPECT_EQ(ProcessMonitorTable::stateColor(QString::fromUtf8(state.state)).rgba(), state.colour) << state.state;
        EXPECT_EQ(ProcessMonitorTable::getStateMeaning(QString::fromUtf8(state.state)), QString::fromUtf8(state.meaning))
            << state.state;
    }

    TopProcess withUsage = process(7, QStringLiteral("nginx"), 1, QStringLiteral("S"));
    // A measured size wins over the percentage. 123456 / 1000 = 123.456 is shown as 123.5M;
    // dividing by 1024 would give 120.6M.
    withUsage.memUsage = 123456;
    EXPECT_EQ(ProcessMonitorTable::memoryText(withUsage), QStringLiteral("123.5M"));
    EXPECT_EQ(ProcessMonitorTable::memoryText(process(8, QStringLiteral("x"), 1, {})), QStringLiteral("2.5%"));
    EXPECT_EQ(ProcessMonitorTable::cells(process(9, QStringLiteral("sh"), 3, {})),
              (QStringList{QStringLiteral("sh"), QStringLiteral("9"), QString::fromUtf8(ProcessMonitorTable::kUnknown),
                           QStringLiteral("3.0%"), QStringLiteral("2.5%"), QString()}));
}

// The table follows the process probe, and the sheet keeps the process as it was when its row was clicked.
TEST(MonitorPanelTest, TableFollowsTheProbeAndTheSheetNamesTheClickedProcess)
{
    const std::shared_ptr<TermModel> session = idleSession();
    ProcessMonitorTable table(session);
    EXPECT_EQ(table.rows(), 0);
    TopProcesses busiest;
    busiest.processes = {process(10, QStringLiteral("postgres"), 90, QStringLiteral("R")),
                         process(11, QStringLiteral("sleep"), 0, QStringLiteral("S"))};
    session->monitor.topProcesses.set(busiest);
    EXPECT_EQ(table.rows(), 2);
    EXPECT_FALSE(showsText(table, QString::fromUtf8(ProcessMonitorTable::kEmpty)));

    std::optional<TopProcess> opened;
    QObject::connect(&table, &ProcessMonitorTable::opened, [&](const TopProcess &clicked) { opened = clicked; });
    table.show();
    QWidget *firstRow = nullptr;
    for (QLabel *label : table.findChildren<QLabel *>())
        if (label->text() == QStringLiteral("postgres"))
            firstRow = label->parentWidget();
    ASSERT_NE(firstRow, nullptr);
    QTest::mouseClick(firstRow, Qt::LeftButton);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->pid, 10);
    EXPECT_EQ(ProcessDetailsSheet::confirmText(*opened),
              QStringLiteral("确定要强制停止进程 \"postgres\" (PID: 10) 吗？此操作不可撤销。"));
    EXPECT_TRUE(ProcessDetailsSheet::description(*opened).startsWith(QStringLiteral("进程详情: postgres\nPID: 10\n")));
}

// The probe publishes every few seconds and the rows are built again, also between the press and the
// release of a click, when a reordered list puts another process under the pointer.
TEST(MonitorPanelTest, TheSheetOpensOnTheProcessWhoseRowWasPressed)
{
    const std::shared_ptr<TermModel> session = idleSession();
    ProcessMonitorTable table(session);
    std::optional<TopProcess> opened;
    QObject::connect(&table, &ProcessMonitorTable::opened, [&](const TopProcess &clicked) { opened = clicked; });
    // Searches anew at each call, because a reading rebuilds the rows and an old row pointer may
    // no longer be valid.
    const auto rowOf = [&](const QString &name) -> QWidget * {
        for (QLabel *label : table.findChildren<QLabel *>())
            if (label->text() == name)
                return label->parentWidget();
        return nullptr;
    };
    TopProcesses busiest;
    busiest.processes = {process(10, QStringLiteral("yes"), 99, QStringLiteral("R")),
                         process(11, QStringLiteral("sshd"), 1, QStringLiteral("S"))};
    session->monitor.topProcesses.set(busiest);
    table.show();
    QWidget *pressed = rowOf(QStringLiteral("yes"));
    ASSERT_NE(pressed, nullptr);
    // geometry() is relative to the row's parent, the table, so this point can be given to
    // table.childAt() after the rows have changed.
    const QPoint at = pressed->geometry().center();
    QTest::mousePress(pressed, Qt::LeftButton);

    // The press was on pid 10; swapping the two and publishing puts pid 11 in its place before the
    // button comes up.
    std::swap(busiest.processes[0], busiest.processes[1]);
    session->monitor.topProcesses.set(busiest);
    QApplication::processEvents();
    // childAt returns the innermost widget, which may be a label, so the loop climbs to the
    // table's direct child, the row.
    QWidget *under = table.childAt(at);
    while (under && under->parentWidget() != &table)
        under = under->parentWidget();
    // Checks the setup itself: unless sshd now lies under the pointer, the release below proves
    // nothing.
    ASSERT_EQ(under, rowOf(QStringLiteral("sshd")));
    QTest::mouseRelease(under, Qt::LeftButton);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->pid, 10);

    // A release without a press of its own opens nothing.
    opened.reset();
    QTest::mouseRelease(rowOf(QStringLiteral("yes")), Qt::LeftButton);
    EXPECT_FALSE(opened.has_value());
    // Closes sheets still open as top-level windows, so that they do not reach into later tests.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<ProcessDetailsSheet *>(widget))
            widget->close();
}
