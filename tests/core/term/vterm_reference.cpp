/*
 * Drives a libvterm terminal and turns its state into a snapshot. Bytes go in through write, and
 * while libvterm handles them it calls back into Hooks, which gathers scrolled-off rows, replies
 * and the two screen properties. A snapshot joins that record with the cursor and the cells, which
 * are read from libvterm directly. Each row is converted as a whole, since a leftover half of a
 * wide character can be told only from its neighbours.
 */
#include "vterm_reference.h"

#include <vterm.h>

#include <unordered_map>

namespace {

using Cells = std::vector<VtermSnapshot::Cell>;

// libvterm marks the right half of a wide character with this in its first code point.
constexpr uint32_t kWideContinuation = 0xffffffffu;

VtermSnapshot::Color colorOf(const VTermColor &color, bool foreground)
{
    using Kind = VtermSnapshot::Color::Kind;
    // This test has to come first: a default colour carries its flag beside an ordinary indexed or
    // RGB value and would pass for one.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color))
        return {Kind::Default, 0};
    if (VTERM_COLOR_IS_INDEXED(&color))
        return {Kind::Indexed, color.indexed.idx};
    // Red 250, green 128 and blue 0 become 0xFA8000.
    return {Kind::Rgb, (uint32_t(color.rgb.red) << 16) | (uint32_t(color.rgb.green) << 8) | color.rgb.blue};
}

VtermSnapshot::Cell cellOf(const VTermScreenCell &cell)
{
    VtermSnapshot::Cell out;
    // The remaining fields stay at their defaults, so the pen under a right half does not count.
    if (cell.chars[0] == kWideContinuation) {
        out.continuation = true;
        return out;
    }
    // A zero ends the list, but a full cell has none, hence the bound. A zero in first place
    // leaves the text empty, which means blank.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        out.text += static_cast<char32_t>(cell.chars[i]);
    out.width = cell.width;
    out.fg = colorOf(cell.fg, true);
    out.bg = colorOf(cell.bg, false);
    out.bold = cell.attrs.bold;
    out.italic = cell.attrs.italic;
    out.blink = cell.attrs.blink;
    out.reverse = cell.attrs.reverse;
    out.strike = cell.attrs.strike;
    out.underline = cell.attrs.underline;
    return out;
}

// libvterm's own width of a character: how far its cursor moves over it on an empty screen.
int libvtermWidth(char32_t c)
{
    // Kept between calls, because each probe builds and frees a whole terminal.
    static std::unordered_map<char32_t, int> widths;
    if (auto known = widths.find(c); known != widths.end())
        return known->second;
    // Four columns let a wide character advance the cursor by 2 without reaching the margin.
    VTerm *probe = vterm_new(1, 4);
    vterm_set_utf8(probe, 1);
    VTermState *state = vterm_obtain_state(probe);
    vterm_state_reset(state, 1);
    const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
    vterm_input_write(probe, utf8.data(), static_cast<size_t>(utf8.size()));
    VTermPos cursor;
    vterm_state_get_cursorpos(state, &cursor);
    vterm_free(probe);
    return widths[c] = cursor.col;
}

// Goes by the character itself, since the width a cell reports depends on the cell after it.
bool isWideBase(const VtermSnapshot::Cell &cell)
{
    return !cell.continuation && !cell.text.empty() && libvtermWidth(cell.text.front()) == 2;
}

// libvterm keeps one half of a wide character when the other is overwritten or erased: a right half
// makes the cell before it report width 2, a left half stays a wide character of width 1. xterm and
// we show a blank there; the lenient view marks such halves so that any blank matches.
void markStaleHalves(Cells &cells)
{
    // Neighbours are judged by this copy, as a rewritten cell has lost its text and its
    // continuation flag.
    const Cells raw = cells;
    for (size_t col = 0; col < raw.size(); ++col) {
        const bool halfFollows = col + 1 < raw.size() && raw[col + 1].continuation;
        // When "a" overwrites the left half of a wide character in column 0, column 1 is a right
        // half without a base and is marked stale, and the "a" gets its width set back from 2 to
        // 1.
        if (raw[col].continuation && (col == 0 || !isWideBase(raw[col - 1])))
            cells[col] = VtermSnapshot::Cell{.staleHalf = true};
        else if (isWideBase(raw[col]) && !halfFollows)
            cells[col] = VtermSnapshot::Cell{.staleHalf = true};
        else if (!raw[col].continuation && !isWideBase(raw[col]))
            cells[col].width = 1;
    }
}

Cells cellsOf(const VTermScreenCell *raw, int cols, VtermStrictness strictness)
{
    Cells cells;
    cells.reserve(static_cast<size_t>(cols));
    for (int col = 0; col < cols; ++col)
        cells.push_back(cellOf(raw[col]));
    if (strictness == VtermStrictness::Lenient)
        markStaleHalves(cells);
    return cells;
}

} // namespace

// What libvterm tells only through callbacks.
struct VtermReference::Hooks
{
    bool cursorVisible = true;
    bool altScreen = false;
    std::vector<std::vector<VTermScreenCell>> scrollback;
    QByteArray replies;

    // Copies the row out of libvterm's buffer at the width it has now, so rows may differ in
    // length after a resize.
    static int pushLine(int cols, const VTermScreenCell *cells, void *user)
    {
        static_cast<Hooks *>(user)->scrollback.emplace_back(cells, cells + cols);
        return 1;
    }

    // Returns 1 for every property, since 0 would tell libvterm that the change is refused.
    static int setProperty(VTermProp prop, VTermValue *value, void *user)
    {
        auto *hooks = static_cast<Hooks *>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE)
            hooks->cursorVisible = value->boolean;
        if (prop == VTERM_PROP_ALTSCREEN)
            hooks->altScreen = value->boolean;
        return 1;
    }

    static void output(const char *bytes, size_t length, void *user)
    {
        static_cast<Hooks *>(user)->replies.append(bytes, static_cast<qsizetype>(length));
    }

    // libvterm keeps the pointer, so the table has to be static. With no sb_popline, rows never
    // return from scrollback when the screen grows.
    static inline const VTermScreenCallbacks callbacks = {
        nullptr,      // damage
        nullptr,      // moverect
        nullptr,      // movecursor
        &setProperty, // settermprop
        nullptr,      // bell
        nullptr,      // resize
        &pushLine,    // sb_pushline
        nullptr,      // sb_popline
    };
};

// The callbacks are set before the reset so that the properties it announces reach Hooks.
VtermReference::VtermReference(int rows, int cols)
    : m_rows(rows), m_cols(cols), m_vterm(vterm_new(rows, cols)), m_hooks(std::make_unique<Hooks>())
{
    vterm_set_utf8(m_vterm, 1);
    vterm_output_set_callback(m_vterm, &Hooks::output, m_hooks.get());
    m_screen = vterm_obtain_screen(m_vterm);
    vterm_screen_set_callbacks(m_screen, &Hooks::callbacks, m_hooks.get());
    vterm_screen_enable_altscreen(m_screen, 1);
    vterm_screen_reset(m_screen, 1);
}

// Frees the screen along with the terminal; Hooks goes only after this body.
VtermReference::~VtermReference()
{
    vterm_free(m_vterm);
}

void VtermReference::write(QByteArrayView bytes)
{
    vterm_input_write(m_vterm, bytes.data(), static_cast<size_t>(bytes.size()));
}

// The stored size has to follow libvterm's, as snapshot walks the cells by it.
void VtermReference::resize(int rows, int cols)
{
    vterm_set_size(m_vterm, rows, cols);
    m_rows = rows;
    m_cols = cols;
}

// The scrollback limit stays at -1, because Hooks drops no row.
VtermSnapshot VtermReference::snapshot(VtermStrictness strictness) const
{
    VtermSnapshot shot;
    shot.rows = m_rows;
    shot.cols = m_cols;
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(m_vterm), &cursor);
    shot.cursorRow = cursor.row;
    shot.cursorCol = cursor.col;
    shot.cursorVisible = m_hooks->cursorVisible;
    shot.altScreen = m_hooks->altScreen;
    shot.replies = m_hooks->replies;
    // Each row keeps the width it had when it left the screen.
    for (const std::vector<VTermScreenCell> &line : m_hooks->scrollback) {
        const int width = int(line.size());
        const Cells cells = cellsOf(line.data(), width, strictness);
        shot.scrollback.append(VtermSnapshot::textOf(cells.data(), width));
    }
    std::vector<VTermScreenCell> row(static_cast<size_t>(m_cols));
    for (int y = 0; y < m_rows; ++y) {
        for (int col = 0; col < m_cols; ++col)
            vterm_screen_get_cell(m_screen, VTermPos{y, col}, &row[static_cast<size_t>(col)]);
        const Cells cells = cellsOf(row.data(), m_cols, strictness);
        shot.cells.insert(shot.cells.end(), cells.begin(), cells.end());
    }
    return shot;
}
