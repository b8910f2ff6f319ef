/*
 * Runs the emulator under test and turns its state into a VtermSnapshot that can be compared with
 * one from libvterm. Bytes go through write to the feed and on to the emulator, whose answers are
 * gathered in m_replies by a callback. snapshot then copies the screen, cursor, replies and
 * scrollback text without changing anything.
 */
#include "vterm_candidate.h"

namespace {

VtermSnapshot::Color colorOf(TermColor color)
{
    using Kind = VtermSnapshot::Color::Kind;
    switch (color.kind()) {
    case TermColor::Kind::Default:
        return {Kind::Default, 0};
    case TermColor::Kind::Indexed:
        return {Kind::Indexed, color.index()};
    case TermColor::Kind::Rgb:
        return {Kind::Rgb, color.rgbValue()};
    }
    return {};
}

} // namespace

// The size is given as rows and columns here but as columns and rows to the emulator. The feed
// refers to m_term, which is declared before it and so is built first.
VtermCandidate::VtermCandidate(int rows, int cols) : m_term(cols, rows, ScrollbackLimit), m_feed(m_term)
{
    // The callback holds this object's address, so the object must not move while the emulator can
    // still reply.
    m_term.setOutputCallback([this](QByteArrayView bytes) { m_replies.append(bytes); });
}

void VtermCandidate::write(QByteArrayView bytes, qsizetype chunkSize)
{
    // chunkSize must be above zero. Ten bytes in pieces of 4 go out as 4, 4 and 2.
    for (qsizetype at = 0; at < bytes.size(); at += chunkSize)
        m_feed(bytes.sliced(at, std::min(chunkSize, bytes.size() - at)));
}

// Faint and invisible are left out: libvterm keeps neither.
VtermSnapshot::Cell VtermCandidate::cellAt(int bufferRow, int col) const
{
    const TermCell &cell = m_term.cell(bufferRow, col);
    VtermSnapshot::Cell out;
    // The right half carries just its flag; the other fields keep their defaults.
    if (cell.isContinuation()) {
        out.continuation = true;
        return out;
    }
    const std::u32string_view chars = m_term.cellChars(cell);
    out.text.assign(chars.begin(), chars.end());
    out.width = cell.width();
    out.fg = colorOf(cell.fg);
    out.bg = colorOf(cell.bg);
    out.bold = cell.has(TermCell::Bold);
    out.italic = cell.has(TermCell::Italic);
    out.blink = cell.has(TermCell::Blink);
    out.reverse = cell.has(TermCell::Inverse);
    out.strike = cell.has(TermCell::Strike);
    out.underline = cell.underlineStyle();
    return out;
}

VtermSnapshot VtermCandidate::snapshot() const
{
    VtermSnapshot shot;
    shot.rows = m_term.rows();
    shot.cols = m_term.cols();
    const TermCursor cursor = m_term.cursor();
    shot.cursorRow = cursor.row;
    shot.cursorCol = cursor.col;
    shot.cursorVisible = cursor.visible;
    shot.altScreen = m_term.altScreenActive();
    shot.replies = m_replies;
    shot.scrollbackLimit = ScrollbackLimit;
    // Buffer rows below this number are scrollback, and screen row 0 is buffer row top.
    const int top = m_term.screenTop();
    // One row's worth of cells, overwritten for each scrollback row, since only the row's text is
    // kept.
    std::vector<VtermSnapshot::Cell> line(static_cast<size_t>(shot.cols));
    for (int row = 0; row < top; ++row) {
        for (int col = 0; col < shot.cols; ++col)
            line[static_cast<size_t>(col)] = cellAt(row, col);
        shot.scrollback.append(VtermSnapshot::textOf(line.data(), shot.cols));
    }
    shot.cells.reserve(static_cast<size_t>(shot.rows * shot.cols));
    for (int row = 0; row < shot.rows; ++row) {
        for (int col = 0; col < shot.cols; ++col)
            shot.cells.push_back(cellAt(top + row, col));
    }
    return shot;
}
