#include "../logic_fixture.h"

#include "core/logic/highlight/color_text.h"
#include "core/logic/highlight/highlight_service_logic.h"
#include "core/logic/highlight/highlight_state.h"
#include "core/logic/term/term_highlighter.h"
#include "core/model/term_model.h"
#include "core/session/term_output_pipeline.h"
#include "core/term/term_frame_clock.h"
#include "core/term/terminal_emulator.h"
#include "support/highlighted_clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr TermColor kIpBlue = TermColor::rgb(0x55A9D3);
constexpr TermColor kRed = TermColor::rgb(0xFF0000);
constexpr TermColor kBlue = TermColor::rgb(0x0000FF);

std::shared_ptr<HighlightModel> rule(const QString &regex, const QString &color)
{
    auto made = std::make_shared<HighlightModel>();
    made->id = regex + color;
    made->regex = regex;
    made->color = color;
    return made;
}

// The columns of the row whose foreground is the colour, as one string of digits and dots ("..XX.").
QString colouredColumns(const TerminalEmulator &term, int row, TermColor color, int width)
{
    QString marks;
    for (int col = 0; col < width; ++col)
        marks += term.cell(row, col).fg == color ? QLatin1Char('X') : QLatin1Char('.');
    return marks;
}

} // namespace

TEST(ColorTextTest, ReadsThreeSixOrEightHexDigits)
{
    const QList<std::pair<QString, std::optional<uint32_t>>> cases{
        {"#55A9D3", 0xFF55A9D3}, {"55a9d3", 0xFF55A9D3}, {"#5AD", 0xFF55AADD}, {"F53", 0xFFFF5533},
        {"#80FF0000", 0x80FF0000}, {"00112233", 0x00112233}, {"#12345", std::nullopt}, {"", std::nullopt},
        {"#", std::nullopt}, {"##123", std::nullopt}, {"#GGGGGG", std::nullopt}, {" #123456", std::nullopt},
        {"#１２３", std::nullopt}, {"#1234567", std::nullopt},
    };
    for (const auto &[text, argb] : cases)
        EXPECT_EQ(ColorText::parse(text), argb) << text.toStdString();
}

class TermHighlighterTest : public LogicFixture
{
protected:
    // The rules as the pass reads them, for a terminal of its own.
    void apply(const QList<std::shared_ptr<HighlightModel>> &rules)
    {
        apply(term, rules);
    }
    static void apply(TerminalEmulator &terminal, const QList<std::shared_ptr<HighlightModel>> &rules)
    {
        TermHighlighter::apply(terminal, CompiledHighlights::of(rules));
    }

    // Whether the condition holds within a generous time while the event loop turns.
    static bool soon(const std::function<bool()> &condition)
    {
        const QDeadlineTimer deadline(30000);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return condition();
    }

    TerminalEmulator term{40, 5, 100};
    TerminalEmulator tall{120, 24, 1000};
};

TEST_F(TermHighlighterTest, MatchesLandOnTheCellsTheirCharactersCameFrom)
{
    const auto ip = rule(R"((\d+\.){3}\d+(:\d+)?)", "#55A9D3");
    struct Case
    {
        QString text;
        QString coloured;
    };
    const QList<Case> cases{
        {"10.0.0.1:22 up", "XXXXXXXXXXX..."},
        {"中文 10.0.0.1 x", ".....XXXXXXXX.."},
        {"😀a 10.0.0.1", "....XXXXXXXX"},
        {QString::fromUtf8("e\xcc\x81 1.2.3.4"), "..XXXXXXX"},
        {"no address 1.2.3", "................"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        term.clear();
        term.writeText(c.text);
        apply({ip});
        EXPECT_EQ(colouredColumns(term, term.cursorBufferRow(), kIpBlue, int(c.coloured.size())).toStdString(),
                  c.coloured.toStdString());
    }
    // A wide character matched is coloured in both its halves.
    term.clear();
    term.writeText(QStringLiteral("中文字"));
    apply({rule("文", "#FF0000")});
    EXPECT_EQ(colouredColumns(term, term.cursorBufferRow(), kRed, 6), "..XX..");
}

TEST_F(TermHighlighterTest, LaterRulesWinAndUnusableRulesAreSkipped)
{
    term.writeText(QStringLiteral("\x1b[41mabcdef\x1b[0m"));
    apply({rule("abc", "#FF0000"), rule("(", "#00FF00"), rule("", "#00FF00"), rule("a", "12345"),
           rule("bcd", "#0000FF")});
    EXPECT_EQ(colouredColumns(term, 0, kRed, 6), "X.....");
    EXPECT_EQ(colouredColumns(term, 0, kBlue, 6), ".XXX..");
    // Matched text loses the background the program gave it; the rest keeps it.
    EXPECT_TRUE(term.cell(0, 1).bg.isDefault());
    EXPECT_EQ(term.cell(0, 4).bg, TermColor::indexed(1));
}

TEST_F(TermHighlighterTest, ScrollbackWrittenBeforeTheRuleIsColouredToo)
{
    term.writeText(QStringLiteral("host 10.0.0.1:22\r\n"));
    for (int line = 0; line < 20; ++line)
        term.writeText(QStringLiteral("line %1\r\n").arg(line));
    ASSERT_GT(term.screenTop(), 0);
    apply({rule(R"((\d+\.){3}\d+(:\d+)?)", "#55A9D3")});
    EXPECT_EQ(colouredColumns(term, 0, kIpBlue, 17), ".....XXXXXXXXXXX.");
}

// A pattern that backtracks without end on every row sits out once it spent its budget, and the
// rules around it still colour every row.
TEST_F(TermHighlighterTest, ARuleThatRunsTooLongIsCutOff)
{
    // Each run of a's costs the pattern 2^16 steps from each of its starts, under PCRE's match limit.
    const QString runs = QString(QString(16, QLatin1Char('a')) + QLatin1Char(' ')).repeated(6) + QStringLiteral("aa");
    for (int line = 0; line < 1000; ++line)
        tall.writeText(QStringLiteral("1.2.3.4 %1\r\n").arg(runs));
    const QList<std::shared_ptr<HighlightModel>> rules{rule(R"((\d+\.){3}\d+)", "#55A9D3"),
                                                       rule(R"((a+)+\d)", "#FF0000"), rule("a+$", "#0000FF")};
    apply(tall, rules);
    const CompiledHighlights &compiled = CompiledHighlights::of(rules);
    ASSERT_EQ(compiled.rules.size(), 3);
    EXPECT_FALSE(compiled.rules[0].tooSlow);
    EXPECT_TRUE(compiled.rules[1].tooSlow);
    for (int row = 0; row < tall.totalRows() - 1; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(colouredColumns(tall, row, kIpBlue, 8), "XXXXXXX.");
        EXPECT_EQ(tall.cell(row, 110).fg, kBlue);
    }
}

// The frame clock of the window showing the session runs its pass over the repository's rules,
// the seeded one first.
TEST_F(TermHighlighterTest, SessionOutputIsColouredByTheStoredRules)
{
    start<HighlightServiceLogic>();
    TermModel model(std::make_unique<TerminalEmulator>(40, 5, 100), std::make_shared<HostModel>(), "s", nullptr);
    const std::unique_ptr<TermFrameClock> clock = highlightedClock(model);
    model.terminal.writeText(QStringLiteral("ssh 10.0.0.1:22"));
    EXPECT_TRUE(soon([&] { return model.terminal.cell(0, 4).fg == kIpBlue; }));
    EXPECT_EQ(colouredColumns(model.terminal, 0, kIpBlue, 16), "....XXXXXXXXXXX.");
}

// A session's frames match the rows its output changed: a colour that only a pass would paint over
// stays on a row left alone, until the rules change and the next frame goes over the whole buffer.
TEST_F(TermHighlighterTest, FramesMatchOnlyChangedRowsUntilTheRulesChange)
{
    HighlightState &state = Locator::put<HighlightState>();
    state.highlights.assign({rule(R"((\d+\.){3}\d+)", "#55A9D3")});
    TermModel model(std::make_unique<TerminalEmulator>(40, 5, 100), std::make_shared<HostModel>(), "s", nullptr);
    const std::unique_ptr<TermFrameClock> clock = highlightedClock(model);
    TerminalEmulator &terminal = model.terminal;
    terminal.writeText(QStringLiteral("host 10.0.0.1\r\n"));
    for (int line = 0; line < 10; ++line)
        terminal.writeText(QStringLiteral("line %1\r\n").arg(line));
    ASSERT_GT(terminal.screenTop(), 0);
    ASSERT_TRUE(soon([&] { return terminal.cell(0, 5).fg == kIpBlue; }));

    terminal.setCellColors(0, 5, kRed, TermColor());
    terminal.writeText(QStringLiteral("next 10.0.0.2"));
    const int newRow = terminal.cursorBufferRow();
    ASSERT_TRUE(soon([&] { return terminal.cell(newRow, 5).fg == kIpBlue; }));
    EXPECT_EQ(colouredColumns(terminal, 0, kIpBlue, 13), "......XXXXXXX") << "the scrollback row was not matched again";
    EXPECT_EQ(terminal.cell(0, 5).fg, kRed);

    state.highlights.assign({rule("host|line", "#0000FF")});
    terminal.writeText(QStringLiteral("!"));
    ASSERT_TRUE(soon([&] { return terminal.cell(0, 0).fg == kBlue; }));
    for (int row = 0; row <= 10; ++row)
        EXPECT_EQ(colouredColumns(terminal, row, kBlue, 5), "XXXX.") << row;
}
