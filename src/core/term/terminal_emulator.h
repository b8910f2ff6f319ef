#pragma once

// The terminal emulator core: remote bytes in, a grid of cells with scrollback out, and the user's
// keys and pastes turned into bytes for the remote side.
//
// Usage:
//   TerminalEmulator term(120, 40, 1000);           // cols, rows, scrollback rows
//   term.setOutputCallback([&](QByteArrayView b) { shell.send(b); });
//   term.addListener(events);                       // TerminalEvents: output, size, mouse mode
//   term.writeText(decoder.decode(chunk));          // the session's decoded output (UTF-8 or a code page)
//   for (int r = 0; r < term.totalRows(); ++r)      // row 0 is the oldest scrollback row;
//       term.cell(r, c);                            // the screen is the last rows(): screenTop()...
//   term.keyInput(TermKey::Up, {});                 // "\033[A", or "\033OA" in application mode
//   term.paste(text);                               // bracketed while the remote asked for 2004
//   term.changedLines(events); term.rearm(events);  // what changed for this listener, once per frame
//
// While the alternate screen is shown, the buffer is that screen alone (no scrollback).
// All of it runs on one thread (the UI thread); nothing allocates per byte.

#include "core/term/term_cell.h"
#include "core/term/term_cell_pos.h"
#include "core/term/term_changed_lines.h"
#include "core/term/term_cursor.h"
#include "core/term/term_key.h"
#include "core/term/term_line_text.h"
#include "core/term/term_mouse.h"
#include "core/term/term_palette.h"
#include "core/term/term_selection_range.h"
#include "core/term/terminal_events.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class TermGrid;
class TermScreen;
class TermParserDriver;
class TermSelection;
class TermText;
class KeyEncoder;
class MouseEncoder;

class TerminalEmulator
{
public:
    using OutputCallback = std::function<void(QByteArrayView)>;
    using Theme = TermPalette::Theme; // 23 ARGB colours: cursor, selection, fg, bg, 16 colours, 3 match colours
    // Sizes beyond any screen: a larger request is clamped, since every cell costs memory in the
    // screen, the alternate screen and each scrollback row.
    static constexpr int MaxCols = 1024;
    static constexpr int MaxRows = 1024;

    TerminalEmulator(int cols, int rows, int scrollbackLimit);
    ~TerminalEmulator();
    TerminalEmulator(const TerminalEmulator &) = delete;
    TerminalEmulator &operator=(const TerminalEmulator &) = delete;

    // Output of the remote side, as the session's stream decoder made it text: the one way in, so
    // every road (UTF-8, code pages, serial, replay) meets the screen as the same characters.
    void writeText(QStringView text);
    // Empties screen and scrollback and puts the cursor home; modes and colours stay.
    void clear();

    // What the user's keys, pastes and the emulator's replies send to the remote side (UTF-8).
    void setOutputCallback(OutputCallback callback);
    // Listeners, each told on its own; a listener removes itself before it goes, and may add or
    // remove listeners while it is told. A new or rearmed listener has heard of nothing yet.
    void addListener(TerminalEvents &listener);
    void removeListener(TerminalEvents &listener);
    // Takes the listener's changes in: it hears of the next change, and its changed lines start empty.
    void rearm(TerminalEvents &listener);
    // What changed since the listener was added or last rearmed: each listener keeps its own
    // record, so no reader takes changes from another. Everything for a new listener, and after a
    // resize, a screen switch or a clear.
    TermChangedLines changedLines(const TerminalEvents &listener) const;
    // Keeps the content: rows leaving the top go into scrollback, growing pulls them back. At a new
    // width, lines the terminal wrapped are wrapped again (main screen and scrollback), the cursor
    // stays on its character and the selection is cleared. Clamped to 2..MaxCols and 1..MaxRows.
    void resize(int cols, int rows);

    int cols() const;
    int rows() const;
    int scrollbackLimit() const;
    // Rows of the current buffer: scrollback and screen, or the alternate screen alone.
    int totalRows() const;
    // Buffer row of the screen's first row: totalRows() - rows().
    int screenTop() const { return totalRows() - rows(); }

    // Buffer rows, 0 the oldest; col < cols().
    const TermCell &cell(int row, int col) const;
    const TermCell &screenCell(int screenRow, int col) const { return cell(screenTop() + screenRow, col); }
    // The base character and its combining marks; empty for empty cells and right halves.
    std::u32string_view cellChars(const TermCell &cell) const;
    // True when the row's text goes on in the next row (autowrap at the right margin).
    bool wrapsToNext(int row) const;
    // The characters of the row's cells, left to right; empty cells and right halves give nothing.
    QString rowText(int row) const;
    TermLineText lineText(int row) const;
    // Every row of the buffer, wrapped rows joined, others separated by "\n".
    QString bufferText() const;

    TermCursor cursor() const;
    int cursorBufferRow() const { return screenTop() + cursor().row; }
    bool altScreenActive() const;
    bool bracketedPaste() const;
    bool applicationCursorKeys() const;
    bool applicationKeypad() const;
    // DECSCNM: the program asked for the whole screen in reverse video.
    bool reverseVideo() const;
    // A program asked for pointer events (9, 1000, 1002, 1003).
    bool mouseTracking() const;
    // 1007: the wheel on the alternate screen stands for cursor keys.
    bool alternateScroll() const;

    // Rows that ever left the top of the current buffer.
    uint64_t droppedLines() const;

    void setTheme(const Theme &theme);
    const TermPalette &palette() const;
    // ARGB of a cell colour under the current theme, default colours swapped under reverseVideo().
    uint32_t resolve(TermColor color, bool foreground) const;
    // Recolours one cell until the remote program writes it again (keyword highlighting); cells
    // outside the buffer are ignored.
    void setCellColors(int row, int col, TermColor fg, TermColor bg);

    // User input; each answers whether it sent anything.
    bool keyInput(TermKey key, TermModifiers modifiers = {});
    bool charInput(char32_t ch, TermModifiers modifiers = {});
    bool textInput(QStringView text);
    // Strips any ESC[200~ / ESC[201~ from the text, then brackets it while mode 2004 is on.
    bool paste(QStringView text);
    // A pointer event at a screen cell (0-based), reported as the program's mouse modes ask.
    bool mouseInput(TermMouseAction action, TermMouseButton button, TermModifiers modifiers, int col, int row);
    // The view gained or lost the keyboard focus; reported while the program asked for 1004.
    bool focusInput(bool focused);

    std::optional<TermSelectionRange> selection() const;
    // Both cells included, in any order; follows its text while lines scroll into scrollback.
    void setSelection(TermCellPos from, TermCellPos to);
    void clearSelection();
    // The word (or run of blanks) under the cell, wrapped rows included.
    void selectWord(TermCellPos pos);
    // Text of the selection, rows joined as in bufferText(); bufferText() when nothing is selected.
    QString selectedText() const;
    // Text of a range as selectedText() makes it.
    QString textOf(const TermSelectionRange &range) const;

private:
    struct Listener
    {
        TerminalEvents *events;
        bool announced;
        TermChangedLines changed;
    };
    // What output may change that listeners are told of, taken before the output goes in.
    struct OutputMark
    {
        bool alt;
        bool mouseTracking;
        uint64_t screenTopLine;
    };

    void send(QByteArrayView bytes) const;
    TermText text() const;
    OutputMark mark() const;
    uint64_t screenTopLine() const;
    void takeOutput(const OutputMark &before);
    void noteChangedLines(const OutputMark &before);
    void noteEverythingChanged();
    void noteRedraw();
    void noteChangedCells();
    template <typename Tell>
    void tell(Tell tell);
    void announceChange();

    std::unique_ptr<TermPalette> m_palette;
    std::unique_ptr<TermScreen> m_screen;
    std::unique_ptr<TermParserDriver> m_driver;
    std::unique_ptr<TermSelection> m_selection;
    std::unique_ptr<KeyEncoder> m_keys;
    std::unique_ptr<MouseEncoder> m_mouse;
    OutputCallback m_output;
    std::vector<Listener> m_listeners;
    // The grid and its count of changes no line names, as the listeners last heard of them.
    const TermGrid *m_redrawGrid;
    uint64_t m_redraws;
    // Scratch of noteChangedCells(), kept for its capacity.
    std::vector<uint64_t> m_changedCells;
};
