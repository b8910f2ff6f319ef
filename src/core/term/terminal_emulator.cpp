/*
 * Turns decoded remote text into a grid of cells and user input into bytes, while keeping a
 * separate change record for each listener. A write goes through the parser driver into the
 * screen; the marks it leaves in the grid are then copied into the listeners' records and cleared,
 * and last the listeners are told. Keys, pastes, mouse reports, focus changes and the driver's
 * replies all leave through send(). Line numbers in the records count dropped rows too, so they
 * stay valid while scrollback loses its oldest rows. A listener reads changedLines() first and
 * calls rearm() after, since rearm() empties its record.
 */
#include "core/term/terminal_emulator.h"

#include "core/term/key_encoder.h"
#include "core/term/mouse_encoder.h"
#include "core/term/term_parser_driver.h"
#include "core/term/term_screen.h"
#include "core/term/term_selection.h"
#include "core/term/term_text.h"

namespace {

constexpr QLatin1StringView PasteStart("\033[200~");
constexpr QLatin1StringView PasteEnd("\033[201~");

// Pasted text must not end the bracket early; removing one marker can join the text around it
// into a new one, so this runs until none is left.
QString withoutPasteMarkers(QStringView text)
{
    QString result = text.toString();
    // Removing the inner marker from "\033[20" "\033[200~" "0~" leaves "\033[200~", which the
    // second pass takes out. Each pass shortens the text, so the loop ends.
    while (result.contains(PasteStart) || result.contains(PasteEnd)) {
        result.remove(PasteStart);
        result.remove(PasteEnd);
    }
    return result;
}

} // namespace

// Members are initialised in the order the class declares them: the driver, both encoders and
// m_redrawGrid read m_screen, and m_redraws reads m_redrawGrid, so those declarations must keep
// their order. A request for 0 by 0 gives 2 by 1.
TerminalEmulator::TerminalEmulator(int cols, int rows, int scrollbackLimit)
    : m_palette(std::make_unique<TermPalette>()),
      m_screen(std::make_unique<TermScreen>(std::clamp(cols, 2, MaxCols), std::clamp(rows, 1, MaxRows),
                                            std::max(scrollbackLimit, 0))),
      m_driver(std::make_unique<TermParserDriver>(*m_screen, [this](QByteArrayView bytes) { send(bytes); })),
      m_selection(std::make_unique<TermSelection>()),
      m_keys(std::make_unique<KeyEncoder>(m_screen->modes())),
      m_mouse(std::make_unique<MouseEncoder>(m_screen->modes())),
      m_redrawGrid(&m_screen->grid()),
      m_redraws(m_redrawGrid->redraws())
{
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares forward.
TerminalEmulator::~TerminalEmulator() = default;

void TerminalEmulator::writeText(QStringView text)
{
    // Taken before the driver runs, because the write may switch screens, scroll or change the
    // mouse mode, and afterwards the old state can't be read back.
    const OutputMark before = mark();
    m_driver->writeText(text);
    takeOutput(before);
}

TerminalEmulator::OutputMark TerminalEmulator::mark() const
{
    return {altScreenActive(), mouseTracking(), screenTopLine()};
}

uint64_t TerminalEmulator::screenTopLine() const
{
    return droppedLines() + uint64_t(screenTop());
}

void TerminalEmulator::takeOutput(const OutputMark &before)
{
    // A selection names cells of one screen; on the other one it would select unrelated text.
    if (before.alt != altScreenActive())
        m_selection->clear();
    // Has to come before noteChangedCells(), which clears the damage this reads.
    noteChangedLines(before);
    noteChangedCells();
    const bool tracking = mouseTracking();
    // Compares only the states before and after the write: tracking turned on and off again within
    // one write is not told.
    if (tracking != before.mouseTracking)
        tell([tracking](Listener &entry) { entry.events->mouseTrackingChanged(tracking); });
    // Comes last, so a listener that reads changedLines() from outputChanged() finds this write
    // already recorded.
    announceChange();
}

// Only the lowest changed line is kept: the first screen row with its own mark set by this
// write, or the old screen top when lines left the screen during the write, since they may have
// been written first.
void TerminalEmulator::noteChangedLines(const OutputMark &before)
{
    if (m_listeners.empty())
        return;
    // Each screen counts its own lines, so numbers taken before and after a switch can't be
    // compared.
    if (before.alt != altScreenActive()) {
        noteEverythingChanged();
        return;
    }
    const uint64_t top = screenTopLine();
    uint64_t first = top > before.screenTopLine ? before.screenTopLine : TermChangedLines::kNone;
    const TermGrid &grid = m_screen->grid();
    const TermDamage damage = grid.damage();
    const int last = std::min(damage.lastRow, rows() - 1);
    for (int y = std::max(damage.firstRow, 0); y <= last && top + uint64_t(y) < first; ++y) {
        // The damage is only a span from first to last row; rows inside it may be unchanged.
        if (grid.isLineDirty(y))
            first = top + uint64_t(y);
    }
    if (first == TermChangedLines::kNone)
        return;
    for (Listener &entry : m_listeners)
        entry.changed.add(first);
}

void TerminalEmulator::noteEverythingChanged()
{
    for (Listener &entry : m_listeners) {
        entry.changed.everything = true;
        entry.changed.redraw = true;
    }
}

void TerminalEmulator::noteRedraw()
{
    // Leaves the changed lines alone: the text is the same, only its look is not.
    for (Listener &entry : m_listeners)
        entry.changed.redraw = true;
}

// Hands the grid's marks to every listener's record, then clears them: the grid keeps only what
// the write in progress changed, and no listener's reading takes anything from another.
void TerminalEmulator::noteChangedCells()
{
    TermGrid &grid = m_screen->grid();
    // The address is compared as well as the count, since after a screen switch the other grid
    // could have the same count.
    if (&grid != m_redrawGrid || grid.redraws() != m_redraws) {
        m_redrawGrid = &grid;
        m_redraws = grid.redraws();
        noteRedraw();
    }
    const TermDamage damage = grid.damage();
    if (!m_listeners.empty() && !damage.isEmpty()) {
        const uint64_t top = screenTopLine();
        // Dirty rows are collected once, then added to each listener's record.
        m_changedCells.clear();
        const int last = std::min(damage.lastRow, rows() - 1);
        for (int y = std::max(damage.firstRow, 0); y <= last; ++y) {
            if (grid.isLineDirty(y))
                m_changedCells.push_back(top + uint64_t(y));
        }
        for (Listener &entry : m_listeners) {
            entry.changed.dropCellsBefore(top);
            for (uint64_t line : m_changedCells)
                entry.changed.addCells(line);
        }
    }
    // Runs without listeners too; otherwise old marks would pile up and be reported as part of a
    // later write.
    grid.clearDamage();
}

void TerminalEmulator::clear()
{
    m_screen->clearAll();
    m_selection->clear();
    noteEverythingChanged();
    // Everything is already noted; this call takes in the grid's redraw count and clears its
    // marks, so the next write doesn't report them again.
    noteChangedCells();
    announceChange();
}

void TerminalEmulator::setOutputCallback(OutputCallback callback)
{
    m_output = std::move(callback);
}

void TerminalEmulator::addListener(TerminalEvents &listener)
{
    // Starts unannounced and with everything changed. Adding tells the listener nothing by itself;
    // it hears of the next change.
    m_listeners.push_back({&listener, false, {true, TermChangedLines::kNone, true, {}}});
}

void TerminalEmulator::removeListener(TerminalEvents &listener)
{
    std::erase_if(m_listeners, [&listener](const Listener &entry) { return entry.events == &listener; });
}

void TerminalEmulator::rearm(TerminalEvents &listener)
{
    for (Listener &entry : m_listeners) {
        if (entry.events == &listener) {
            // Flag and record are reset together: a change after this point is both recorded
            // afresh and announced.
            entry.announced = false;
            entry.changed = {};
        }
    }
}

TermChangedLines TerminalEmulator::changedLines(const TerminalEvents &listener) const
{
    for (const Listener &entry : m_listeners) {
        if (entry.events == &listener)
            return entry.changed;
    }
    // A listener that isn't registered is told to take everything as changed.
    return {true, TermChangedLines::kNone, true, {}};
}

// By index, and without touching the entry after telling: a listener may add or remove listeners
// while it is told. When a removal moved the next listener into the told one's place, that place
// is visited again.
template <typename Tell>
void TerminalEmulator::tell(Tell tell)
{
    // With A, B, C in the list, B removing itself at index 1 puts C there; C is not the one told,
    // so i stays and C is told next. The size is read on each round, so a listener added during
    // the loop is reached as well.
    for (size_t i = 0; i < m_listeners.size();) {
        const TerminalEvents *told = m_listeners[i].events;
        tell(m_listeners[i]);
        if (i < m_listeners.size() && m_listeners[i].events == told)
            ++i;
    }
}

void TerminalEmulator::announceChange()
{
    tell([](Listener &entry) {
        if (entry.announced)
            return;
        // Set before the call, so a rearm() made inside outputChanged() stays in force, and
        // because the entry may be gone once the call returns.
        entry.announced = true;
        entry.events->outputChanged();
    });
}

void TerminalEmulator::resize(int cols, int rows)
{
    cols = std::clamp(cols, 2, MaxCols);
    rows = std::clamp(rows, 1, MaxRows);
    // Compares the clamped size, so asking for 5000 columns when there are already MaxCols changes
    // nothing.
    if (cols == this->cols() && rows == this->rows())
        return;
    // Rewrapped lines move text between rows, so a selection would name other text.
    if (cols != this->cols())
        m_selection->clear();
    m_screen->resize(cols, rows);
    noteEverythingChanged();
    noteChangedCells();
    announceChange();
    // Told on every real size change, even to a listener that has not rearmed since its last
    // outputChanged().
    tell([cols, rows](Listener &entry) { entry.events->resized(cols, rows); });
}

int TerminalEmulator::cols() const
{
    return m_screen->cols();
}

int TerminalEmulator::rows() const
{
    return m_screen->rows();
}

int TerminalEmulator::scrollbackLimit() const
{
    return m_screen->grid().scrollbackLimit();
}

int TerminalEmulator::totalRows() const
{
    return m_screen->grid().lineCount();
}

const TermCell &TerminalEmulator::cell(int row, int col) const
{
    // Row and column must lie inside the buffer; they are not checked here, unlike in
    // setCellColors().
    return m_screen->grid().line(row)[col];
}

std::u32string_view TerminalEmulator::cellChars(const TermCell &cell) const
{
    return text().chars(cell);
}

bool TerminalEmulator::wrapsToNext(int row) const
{
    return m_screen->grid().wrapsToNext(row);
}

QString TerminalEmulator::rowText(int row) const
{
    return lineText(row).text;
}

TermLineText TerminalEmulator::lineText(int row) const
{
    return text().line(row);
}

QString TerminalEmulator::bufferText() const
{
    return text().buffer();
}

TermCursor TerminalEmulator::cursor() const
{
    // The row counts from the top of the screen, not of the buffer; cursorBufferRow() adds
    // screenTop().
    return {m_screen->cursorRow(), m_screen->cursorCol(), m_screen->modes().cursorVisible};
}

bool TerminalEmulator::altScreenActive() const
{
    return m_screen->altScreenActive();
}

bool TerminalEmulator::bracketedPaste() const
{
    return m_screen->modes().bracketedPaste;
}

bool TerminalEmulator::applicationCursorKeys() const
{
    return m_screen->modes().applicationCursor;
}

bool TerminalEmulator::applicationKeypad() const
{
    return m_screen->modes().applicationKeypad;
}

bool TerminalEmulator::reverseVideo() const
{
    return m_screen->modes().reverseVideo;
}

bool TerminalEmulator::mouseTracking() const
{
    return m_screen->modes().mouseTracking != TermMouseTracking::Off;
}

bool TerminalEmulator::alternateScroll() const
{
    return m_screen->modes().alternateScroll;
}

uint64_t TerminalEmulator::droppedLines() const
{
    return m_screen->grid().droppedLines();
}

void TerminalEmulator::setTheme(const Theme &theme)
{
    m_palette->setTheme(theme);
    // Cells hold colours that are resolved through the palette when read, so a new theme needs a
    // redraw but changes no line.
    noteRedraw();
    announceChange();
}

const TermPalette &TerminalEmulator::palette() const
{
    return *m_palette;
}

// DECSCNM swaps the default colours only; colours a program chose stay.
uint32_t TerminalEmulator::resolve(TermColor color, bool foreground) const
{
    // Under reverse video a default foreground is looked up as the default background, and the
    // other way round.
    return m_palette->resolve(color, color.isDefault() && reverseVideo() ? !foreground : foreground);
}

void TerminalEmulator::setCellColors(int row, int col, TermColor fg, TermColor bg)
{
    TermGrid &grid = m_screen->grid();
    if (row < 0 || row >= grid.lineCount() || col < 0 || col >= grid.cols())
        return;
    TermCell &cell = grid.line(row)[col];
    cell.fg = fg;
    cell.bg = bg;
    // The cell records start at the screen top, as noteChangedCells() drops earlier lines from
    // them, so a recoloured scrollback row asks for a redraw instead. Neither way touches the
    // lowest changed line, since the text stays the same.
    if (row < screenTop()) {
        noteRedraw();
    } else {
        const uint64_t line = droppedLines() + uint64_t(row);
        for (Listener &entry : m_listeners)
            entry.changed.addCells(line);
    }
    announceChange();
}

bool TerminalEmulator::keyInput(TermKey key, TermModifiers modifiers)
{
    const QByteArray bytes = m_keys->key(key, modifiers);
    send(bytes);
    return !bytes.isEmpty();
}

bool TerminalEmulator::charInput(char32_t ch, TermModifiers modifiers)
{
    const QByteArray bytes = m_keys->character(ch, modifiers);
    send(bytes);
    return !bytes.isEmpty();
}

bool TerminalEmulator::textInput(QStringView text)
{
    const QByteArray bytes = text.toUtf8();
    send(bytes);
    return !bytes.isEmpty();
}

bool TerminalEmulator::paste(QStringView text)
{
    // Markers are stripped in both modes. With bracketing on, "ls" goes out as
    // "\033[200~ls\033[201~", and an empty paste still sends the two markers.
    const QString clean = withoutPasteMarkers(text);
    if (!bracketedPaste())
        return textInput(clean);
    return textInput(PasteStart + clean + PasteEnd);
}

bool TerminalEmulator::mouseInput(TermMouseAction action, TermMouseButton button, TermModifiers modifiers, int col,
                                  int row)
{
    const QByteArray bytes = m_mouse->report(action, button, modifiers, col, row);
    send(bytes);
    return !bytes.isEmpty();
}

bool TerminalEmulator::focusInput(bool focused)
{
    if (!m_screen->modes().focusEvents)
        return false;
    send(focused ? "\033[I" : "\033[O");
    return true;
}

std::optional<TermSelectionRange> TerminalEmulator::selection() const
{
    // The selection gets the dropped count both when set and when read, so its rows can follow
    // text that moved up in the buffer.
    return m_selection->current(m_screen->grid().droppedLines());
}

void TerminalEmulator::setSelection(TermCellPos from, TermCellPos to)
{
    const auto clamp = [this](TermCellPos pos) {
        // The column may equal cols(), one past the last cell, while the row must exist: in an 80
        // column buffer, row -3 and column 100 become row 0 and column 80.
        return TermCellPos{std::clamp(pos.row, 0, totalRows() - 1), std::clamp(pos.col, 0, cols())};
    };
    m_selection->set(clamp(from), clamp(to), m_screen->grid().droppedLines());
    announceChange();
}

void TerminalEmulator::clearSelection()
{
    m_selection->clear();
    announceChange();
}

void TerminalEmulator::selectWord(TermCellPos pos)
{
    const TermSelectionRange word = text().wordAt(pos);
    setSelection(word.start, word.end);
}

QString TerminalEmulator::selectedText() const
{
    const auto range = selection();
    return range ? textOf(*range) : bufferText();
}

QString TerminalEmulator::textOf(const TermSelectionRange &range) const
{
    return text().range(range);
}

TermText TerminalEmulator::text() const
{
    // Built anew for each call because it holds references, and the screen's current grid changes
    // with the alternate screen.
    return TermText(m_screen->grid(), m_screen->clusters());
}

void TerminalEmulator::send(QByteArrayView bytes) const
{
    // Calling an empty std::function would throw, so without a callback the bytes are dropped. The
    // view often points into a caller's local array, so a callback that keeps the bytes must copy
    // them.
    if (m_output && !bytes.isEmpty())
        m_output(bytes);
}
