#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

// How much a comparison forgives of what libvterm is known to do otherwise (the test's table of
// divergences shows each): Lenient compares cells without a character by their background alone, and
// takes any blank where libvterm keeps the stale half of a partly overwritten wide character.
enum class VtermStrictness { Exact, Lenient };

// One engine's screen in a neutral form, so two engines can be compared cell by cell.
struct VtermSnapshot
{
    struct Color
    {
        enum class Kind : uint8_t { Default, Indexed, Rgb };
        Kind kind = Kind::Default;
        uint32_t value = 0; // palette index, or 0xRRGGBB
        bool operator==(const Color &) const = default;
    };

    struct Cell
    {
        std::u32string text;       // base character and combining marks; empty when blank
        bool continuation = false; // right half of a wide character: nothing else in it counts
        int width = 1;
        Color fg;
        Color bg;
        bool bold = false;
        bool italic = false;
        bool blink = false;
        bool reverse = false;
        bool strike = false;
        int underline = 0; // 0 none, 1 single, 2 double, 3 curly
        bool staleHalf = false; // libvterm's leftover of an overwritten wide character
        bool operator==(const Cell &) const = default;
    };

    int rows = 0;
    int cols = 0;
    int cursorRow = 0;
    int cursorCol = 0;
    bool cursorVisible = true;
    bool altScreen = false;
    std::vector<Cell> cells; // row-major, rows * cols
    QStringList scrollback;  // text of the rows that left the top of the main screen, oldest first
    int scrollbackLimit = -1; // rows the engine keeps at most; -1 when it keeps them all
    QByteArray replies;      // what the engine sent back to the host (status reports)

    const Cell &cell(int row, int col) const { return cells[static_cast<size_t>(row * cols + col)]; }
    Cell &cell(int row, int col) { return cells[static_cast<size_t>(row * cols + col)]; }
    QString rowText(int row) const { return textOf(&cell(row, 0), cols); }
    static QString textOf(const Cell *cells, int count);
};
