/*
 * Checks what the hint box offers and where it appears. HintListComposer::compose() joins the AI
 * row, matching history lines and matches from the search index, and the tests reduce its rows to
 * command and type to compare whole lists in order. Usage is recorded on the rows that the index
 * holds, so it changes the order of later calls. Placement and height are plain calculations,
 * tested without an index.
 */
#include "core/logic/hint/hint_box_placement.h"
#include "core/logic/hint/hint_list_composer.h"
#include "core/logic/hint/shortcut_commands.h"
#include "fresh_hints.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Hint = ShortcutSearchService::Hint;

// The type is part of the comparison: "git status" from the history is not equal to "git status"
// from the table.
struct Shown
{
    QString command;
    CommandType type;
    bool operator==(const Shown &) const = default;
};

// GoogleTest finds this by its name and parameter type and uses it to print rows in failure
// messages.
void PrintTo(const Shown &shown, std::ostream *out)
{
    *out << shown.command.toStdString() << "/" << int(shown.type);
}

QList<Shown> shownOf(const QList<Hint> &hints)
{
    QList<Shown> shown;
    for (const Hint &hint : hints)
        shown.append({hint->command(), hint->type()});
    return shown;
}

Shown table(const char *command)
{
    return {QString::fromUtf8(command), CommandType::builtIn};
}

Shown history(const char *command)
{
    return {QString::fromUtf8(command), CommandType::history};
}

const Shown kAiRow{HintListComposer::kAiCommand, CommandType::ai};

// An index over fresh copies of the table, so usage recorded here stays here.
class HintListComposerTest : public ::testing::Test
{
protected:
    void SetUp() override { index.init(freshDefaultHints()); }

    QList<Shown> compose(const QString &text, const QStringList &lines = {})
    {
        return shownOf(HintListComposer::compose(text, lines, index));
    }

    // A search can return several rows, so the exact command is picked out. The result is the
    // index's own row, which is why updateUsage() on it affects later lists. An unknown command
    // gives nullptr, and the callers use the result unchecked.
    Hint tableRow(const QString &command)
    {
        for (const Hint &hint : index.search(command))
            if (hint->command() == command)
                return hint;
        return nullptr;
    }

    ShortcutSearchService index;
};

} // namespace

TEST_F(HintListComposerTest, AiRowThenHistoryThenTable)
{
    // "git pull" occurs twice to test that it is offered once, and "Git log" must not match a
    // lower-case text.
    const QStringList lines{"git pull", "ls -l", "git status", "git pull", "Git log"};
    struct Case
    {
        const char *name;
        QString text;
        QStringList history;
        QList<Shown> rows;
    };
    const QList<Case> cases{
        {"nothing typed", "", lines, {}},
        {"history lines once each, then table rows that are no history line",
         "git s",
         lines,
         {kAiRow, history("git status")}},
        {"case-sensitive, so LS offers no table row", "LS", lines, {kAiRow}},
        {"no match at all still offers the AI row", "qqq", lines, {kAiRow}},
        {"find. offers the six find. rows but not find",
         "find.",
         {},
         {kAiRow, table("find."), table("find. -type f -name \"*.txt\""), table("find. -type f -size +10k"),
          table("find. -type f -atime -7"), table("find. -path \"./[目录名]\" -prune -o -name \"*.txt\" -print"),
          table("find. -empty")}},
        {"both cat rows", "cat",
         {},
         {kAiRow, table("cat"), table("cat -A"), table("cat -s"), table("cat -n"), table("cat -b"), table("cat")}},
        {"key sequences", "!", {}, {kAiRow, table("!n")}},
    };
    // Equal commands within the table are not merged, as the two "cat" rows show; only a history
    // line displaces a table row.
    for (const Case &c : cases)
        EXPECT_EQ(compose(c.text, c.history), c.rows) << c.name;

    const QList<Shown> gi = compose(QStringLiteral("gi"), lines);
    // The AI row, "git pull" and "git status" from the history, and nine table rows.
    ASSERT_EQ(gi.size(), 1 + 2 + 9);
    EXPECT_EQ(gi.mid(0, 4), (QList<Shown>{kAiRow, history("git pull"), history("git status"), table("git init")}));
    EXPECT_FALSE(gi.contains(table("git status"))) << "a history line is not offered again from the table";
}

TEST_F(HintListComposerTest, RowsCarryTheirTextsAndHistoryRanksFirst)
{
    const QList<Hint> rows = HintListComposer::compose(QStringLiteral("ls"), {QStringLiteral("ls /tmp")}, index);
    EXPECT_EQ(rows.at(0)->description(), QStringLiteral("通过键盘上下及回车键选定"));
    EXPECT_EQ(rows.at(0)->command(), QStringLiteral("使用AI翻译"));
    EXPECT_EQ(rows.at(1)->description(), QStringLiteral("历史命令"));
    // The fixed high count puts history lines ahead of table rows when rows are ranked by use.
    EXPECT_EQ(rows.at(1)->usageCount(), 999999);
    EXPECT_TRUE(rows.at(1)->lastUsedTime());
}

TEST_F(HintListComposerTest, UsedRowsComeFirstMostUsedThenLatest)
{
    tableRow(QStringLiteral("git status"))->updateUsage();
    tableRow(QStringLiteral("git status"))->updateUsage();
    tableRow(QStringLiteral("git clone"))->updateUsage();
    // The next use must be later on the clock than the last.
    const QDateTime cloned = *tableRow(QStringLiteral("git clone"))->lastUsedTime();
    // Waits for the clock to move on. With equal times, nothing would decide between "git clone"
    // and "git log", which are both used once.
    while (QDateTime::currentDateTime() <= cloned) {
    }
    tableRow(QStringLiteral("git log"))->updateUsage();
    const QList<Shown> rows = compose(QStringLiteral("git "));
    ASSERT_EQ(rows.size(), 11);
    // "git status" leads with two uses, then "git log" as the later of the two used once. The AI
    // row stays on top without any use.
    EXPECT_EQ(rows.mid(0, 6), (QList<Shown>{kAiRow, table("git status"), table("git log"), table("git clone"),
                                            table("git init"), table("git add")}));
    EXPECT_EQ(rows.last(), table("git merge")) << "never-used rows keep the table's order";
}

// The box starts 30 px right of the caret's left edge and 35 px below its top: a caret at (100,
// 100) gives (130, 135). Near the right edge x is 800 - 12 - 280 = 508, and it does not go below
// 12.
TEST(HintBoxPlacementTest, BoxStaysInsideTheViewNextToTheCaret)
{
    struct Case
    {
        const char *name;
        QRect caret;
        QSize view;
        int rows;
        QPoint at;
    };
    const Case cases[] = {
        {"below and right of the caret", {100, 100, 9, 18}, {800, 600}, 3, {130, 135}},
        {"near the right edge: 12 px from it", {700, 100, 9, 18}, {800, 600}, 3, {508, 135}},
        {"a view narrower than the box: 12 px from the left", {100, 100, 9, 18}, {250, 600}, 3, {12, 135}},
        {"near the bottom: above the caret line", {100, 500, 9, 18}, {800, 600}, 5, {130, 286}},
        {"no room above either: 12 px above the bottom", {100, 100, 9, 18}, {800, 200}, 2, {130, 80}},
        {"one row fits below a low caret", {100, 500, 9, 18}, {800, 600}, 1, {130, 535}},
    };
    // Five rows are 216 px high, and 535 + 216 passes the bottom at 600, so the box moves up to
    // 500 + 2 - 216 = 286. In the view of height 200, two rows would start at 102 - 108 = -6, so y
    // becomes 200 - 12 - 108 = 80. One row ends at 535 + 54 = 589 and stays below.
    for (const Case &c : cases)
        EXPECT_EQ(HintBoxPlacement::place(c.caret, c.view, c.rows), c.at) << c.name;

    // A row takes 54 px. The height covers at least one row and at most four, so 144 rows need no
    // more room than 4.
    const std::pair<int, int> heights[] = {{0, 54}, {1, 54}, {3, 162}, {4, 216}, {144, 216}};
    for (const auto &[rows, height] : heights)
        EXPECT_EQ(HintBoxPlacement::height(rows), height) << rows;
}
