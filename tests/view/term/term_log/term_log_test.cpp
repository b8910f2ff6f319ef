/*
 * Drives the viewer for recorded terminal sessions the way a user would. A test writes files into
 * the log folder, opens the viewer, clicks a row and waits until the replay of that recording is
 * over, then inspects the list and the cells of the read-only terminal. Reading and replaying go
 * on while the event loop runs, so a click only starts the work and the checks have to wait for
 * its end. Errors raised on the way are gathered by a hook that the fixture installs.
 */
#include "view/desktop/term/term_log/term_log.h"

#include "core/common/error_hook.h"
#include "core/logic/term/term_log_folder.h"
#include "core/logic/term/term_log_replay.h"
#include "core/session/term_recorder.h"
#include "core/term/terminal_emulator.h"
#include "support/temp_data_folder.h"
#include "view/common/theme_colors_fixture.h"
#include "view/terminal/terminal_view.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The colours that SGR 31 and SGR 92 text should have once the terminal resolves its cells.
constexpr quint32 kRed = 0xFFCD3131;
constexpr quint32 kBrightGreen = 0xFF23D18B;

class TermLogTest : public ::testing::Test
{
protected:
    TermLogTest()
    {
        // QFile creates no missing directories, so the folder has to exist before store() writes
        // into it.
        QDir().mkpath(TermLogFolder::path());
        ErrorHook::setHandler([this](const QString &error) { errors.append(error); });
    }
    // The handler captures this, so it is taken out before the fixture's members go.
    ~TermLogTest() override { ErrorHook::setHandler({}); }

    // A failed ASSERT returns from this helper and not from the test that called it.
    void store(const QString &name, const QByteArray &bytes)
    {
        QFile file(TermLogFolder::path() + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    std::unique_ptr<TermLog> open()
    {
        auto viewer = std::make_unique<TermLog>();
        viewer->resize(1200, 700);
        viewer->show();
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        return viewer;
    }

    static void tap(TermLog &viewer, int row)
    {
        QListWidget *list = viewer.list();
        // A list view takes its mouse events on the viewport, and visualItemRect() gives its
        // rectangle in viewport coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    static bool replayed(TermLog &viewer, const QString &name)
    {
        // The replay is also idle before the tapped file has been read, so the name is checked as
        // well; isRunning() alone could end the wait too early.
        return QTest::qWaitFor([&] { return viewer.selectedName() == name && !viewer.replay().isRunning(); }, 120000);
    }

    static QStringList rowTexts(const TermLog &viewer, int row)
    {
        QStringList texts;
        for (const QLabel *label : viewer.list()->itemWidget(viewer.list()->item(row))->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                texts.append(label->text());
        return texts;
    }

    // The cell where the text starts on the row that holds it.
    static std::optional<std::pair<int, int>> find(const TerminalEmulator &term, const QString &text)
    {
        for (int row = 0; row < term.totalRows(); ++row)
            if (const qsizetype col = term.rowText(row).indexOf(text); col >= 0)
                return std::pair(row, int(col));
        return std::nullopt;
    }

    TempDataFolder folder;
    ThemeColorsFixture colors;
    QStringList errors;
};

TEST_F(TermLogTest, ListsTheRecordingsNewestFirstBesideTheReplayTerminal)
{
    store("20240305140709-10.0.0.5.log", "a");
    store("20240306090000-10.0.0.5.log", "b");
    store("20240306090000-db-01.log", "c");
    std::unique_ptr<TermLog> viewer = open();

    ASSERT_EQ(viewer->list()->count(), 3);
    EXPECT_EQ(rowTexts(*viewer, 0), (QStringList{"2024-03-06 09:00:00", "db"}));
    EXPECT_EQ(rowTexts(*viewer, 1), (QStringList{"2024-03-06 09:00:00", "10.0.0.5"}));
    EXPECT_EQ(rowTexts(*viewer, 2), (QStringList{"2024-03-05 14:07:09", "10.0.0.5"}));
    EXPECT_EQ(viewer->list()->parentWidget()->width(), TermLog::kListWidth);
    EXPECT_EQ(viewer->terminalView()->terminal().scrollbackLimit(), TerminalView::kReadOnlyScrollback);
    EXPECT_TRUE(viewer->selectedName().isEmpty());
}

// The recorded colours land in the replay terminal's cells, and a marker line stands where the
// screen was cleared; a recording that is not UTF-8 leaves the replay as it was.
TEST_F(TermLogTest, ReplaysTheTappedRecordingWithItsColours)
{
    // The doubled backslashes make the sequences plain text, so the replay prints them and does
    // not clear the screen. Line feeds in the marker become CR LF below, as a line feed alone
    // would not bring the cursor back to the first column.
    QString markerLine = TermRecorder::kMarkerStart.toString() + QStringLiteral("\\x1b[H, \\x1b[2J") +
                               TermRecorder::kMarkerEnd.toString();
    store("20240306090000-10.0.0.5.log",
          (QStringLiteral("plain text\r\n\x1b[31mred\x1b[0m and \x1b[92mgreen\x1b[0m\r\n") + markerLine.replace(u'\n', QStringLiteral("\r\n")) +
           QStringLiteral("after the clear"))
              .toUtf8());
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, so decoding this file must fail.
    store("20240305140709-10.0.0.5.log", "broken \xff\xfe");
    std::unique_ptr<TermLog> viewer = open();
    const TerminalEmulator &term = viewer->terminalView()->terminal();

    tap(*viewer, 0);
    ASSERT_TRUE(replayed(*viewer, "20240306090000-10.0.0.5.log"));
    EXPECT_EQ(viewer->list()->currentRow(), 0);
    const auto red = find(term, "red");
    const auto green = find(term, "green");
    ASSERT_TRUE(red && green) << term.bufferText().toStdString();
    EXPECT_EQ(term.resolve(term.cell(red->first, red->second).fg, true), kRed);
    EXPECT_EQ(term.resolve(term.cell(green->first, green->second).fg, true), kBrightGreen);
    ASSERT_TRUE(find(term, "plain text") && find(term, "清屏/重置命令触发") && find(term, "after the clear"));
    EXPECT_LT(find(term, "plain text")->first, find(term, "清屏/重置命令触发")->first);
    const QString shown = term.bufferText();

    tap(*viewer, 1);
    // waitForDone() blocks without turning the event loop; the wait after it does turn it, so that
    // results posted to this thread can arrive.
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(term.bufferText(), shown);
    // The failed tap also gives the selection back: row 1 was clicked, yet name and current row
    // are those of the recording still shown.
    EXPECT_EQ(viewer->selectedName(), "20240306090000-10.0.0.5.log");
    EXPECT_EQ(viewer->list()->currentRow(), 0);
}

// 50 MB in one recording: a 50 ms timer keeps firing all through the replay, and the terminal ends
// with the recording's last lines and no more than its 10000 lines of scrollback.
TEST_F(TermLogTest, ALargeRecordingReplaysWhileTheEventLoopKeepsTurning)
{
    constexpr qsizetype kSize = 50 << 20;
    QByteArray bytes;
    // A line takes 76 bytes, so the loop overshoots kSize by at most 75, and the closing text adds
    // 9; the spare 128 bytes cover both without another allocation.
    bytes.reserve(kSize + 128);
    for (int line = 0; bytes.size() < kSize; ++line)
        bytes += QStringLiteral("\x1b[3%1m%2\x1b[0m 录制回放 the quick brown fox jumps over the lazy dog\r\n")
                     .arg(line % 8)
                     .arg(line, 8, 10, QLatin1Char('0'))
                     .toUtf8();
    bytes += "last line";
    store("20240306090000-10.0.0.5.log", bytes);
    bytes.clear();
    std::unique_ptr<TermLog> viewer = open();
    const TerminalEmulator &term = viewer->terminalView()->terminal();

    QTimer ticker;
    ticker.setInterval(50);
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Ticks outside the replay are not counted, but each one restarts the clock, so a gap
        // spans two neighbouring ticks.
        if (viewer->replay().isRunning()) {
            ++ticks;
            longestGap = std::max(longestGap, sinceTick.elapsed());
        }
        sinceTick.restart();
    });
    tap(*viewer, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->replay().isRunning(); }, 60000));
    // The clock starts before the timer because the first tick already reads it.
    sinceTick.start();
    ticker.start();
    ASSERT_TRUE(replayed(*viewer, "20240306090000-10.0.0.5.log"));
    ticker.stop();

    EXPECT_GT(ticks, 5);
    // Far below the whole replay, which takes seconds.
    EXPECT_LT(longestGap, 1000);
    // The count is exact because some 690,000 lines are far more than the scrollback holds, so it
    // ends up full.
    EXPECT_EQ(term.totalRows(), TerminalView::kReadOnlyScrollback + term.rows());
    EXPECT_EQ(term.rowText(term.cursorBufferRow()).trimmed(), "last line");
}

// The viewer goes while a recording is still being read, and while one is being replayed.
TEST_F(TermLogTest, ClosingTheViewerDuringAReadOrAReplayIsSafe)
{
    // Eight MB without a single line break, large enough for the viewer to be destroyed in the
    // middle of the work.
    store("20240306090000-10.0.0.5.log", QByteArray(8 << 20, 'x'));
    for (const bool waitForReplay : {false, true}) {
        std::unique_ptr<TermLog> viewer = open();
        tap(*viewer, 0);
        if (waitForReplay) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->replay().isRunning(); }, 60000));
        }
        viewer.reset();
        // The pool finishes the read that outlived the viewer, then the short wait delivers
        // whatever was queued for this thread, so a late result meets a viewer that is already
        // gone.
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50);
    }
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
