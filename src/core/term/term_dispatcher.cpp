/*
 * Carries out what the parser recognised: control characters in execute(), escape sequences in
 * escape() and control sequences in csi(). csi() sorts by intermediates first and by private
 * marker second, then a switch on the final character picks the action. Actions work on the screen
 * and on its modes, charsets, tab stops and pen, while queries are answered through the reply
 * callback. Sequences that match no case change nothing.
 */
#include "core/term/term_dispatcher.h"

#include "core/term/term_screen.h"
#include "core/term/term_sgr.h"

namespace {

constexpr char PrimaryAttributes[] = "\033[?1;2c";
constexpr char SecondaryAttributes[] = "\033[>1;10;0c";
constexpr char StatusOk[] = "\033[0n";

// A count parameter: absent and 0 both mean 1.
int count(const VtParams &params, int index)
{
    // The default covers an absent parameter and max() an explicit 0. Positions subtract 1 from
    // the result, so ESC [ H goes to row 0, column 0.
    return std::max(params.at(index, 1), 1);
}

// Switching off a mouse mode that is not the current one changes nothing.
template <typename Mode>
void switchMouseMode(Mode &current, Mode mode, bool on)
{
    // With AnyEvent tracking on, switching off 1000 leaves it alone; switching off 1003 resets it
    // to the enum's zero value.
    if (on)
        current = mode;
    else if (current == mode)
        current = Mode{};
}

} // namespace

TermDispatcher::TermDispatcher(TermScreen &screen, Reply reply) : m_screen(screen), m_reply(std::move(reply)) {}

void TermDispatcher::execute(char32_t control)
{
    // VT and FF act as a line feed. 0x84, 0x85, 0x88 and 0x8D are the 8-bit forms of ESC D, E, H
    // and M and must match them in escape().
    switch (control) {
    case 0x08: m_screen.backspace(); break;
    case 0x09: m_screen.tab(1); break;
    case 0x0A:
    case 0x0B:
    case 0x0C: m_screen.lineFeed(); break;
    case 0x0D: m_screen.carriageReturn(); break;
    case 0x0E: m_screen.charsets().shiftOut(); break;
    case 0x0F: m_screen.charsets().shiftIn(); break;
    case 0x84: m_screen.index(); break;
    case 0x85: m_screen.nextLine(); break;
    case 0x88: m_screen.tabStops().set(m_screen.cursorCol()); break;
    case 0x8D: m_screen.reverseIndex(); break;
    default: break;
    }
}

void TermDispatcher::escape(const VtParser &parser)
{
    const char32_t final = parser.finalChar();
    const uint16_t intermediate = parser.intermediates();
    // '(' to '+' name the slots 0 to 3, of which TermCharsets keeps 0 and 1. The final '0' selects
    // the line-drawing set, and a different final selects plain characters.
    if (intermediate >= '(' && intermediate <= '+') {
        m_screen.charsets().designate(intermediate - '(', final == '0');
        return;
    }
    if (intermediate == '#') {
        if (final == '8')
            m_screen.alignmentTest();
        return;
    }
    // Has to come before the switch: an intermediate makes a different sequence of the same final
    // character, which must not run as ESC 7 or ESC c.
    if (intermediate != 0)
        return;
    switch (final) {
    case '7': m_screen.saveCursor(); break;
    case '8': m_screen.restoreCursor(); break;
    case 'D': m_screen.index(); break;
    case 'E': m_screen.nextLine(); break;
    case 'H': m_screen.tabStops().set(m_screen.cursorCol()); break;
    case 'M': m_screen.reverseIndex(); break;
    case 'c': m_screen.fullReset(); break;
    case '=': m_screen.modes().applicationKeypad = true; break;
    case '>': m_screen.modes().applicationKeypad = false; break;
    default: break;
    }
}

void TermDispatcher::csi(const VtParser &parser)
{
    // Checked before the marker, because an intermediate changes what the final character means.
    if (parser.intermediates() != 0) {
        csiIntermediate(parser);
        return;
    }
    switch (parser.marker()) {
    case 0:
        csiPlain(parser.finalChar(), parser.params());
        return;
    case '?':
        csiPrivate(parser.finalChar(), parser.params());
        return;
    case '>':
        if (parser.finalChar() == 'c' && parser.params().at(0, 0) == 0)
            m_reply(SecondaryAttributes);
        return;
    default:
        return;
    }
}

void TermDispatcher::csiIntermediate(const VtParser &parser)
{
    if (parser.intermediates() == '!' && parser.finalChar() == 'p' && parser.marker() == 0)
        m_screen.softReset();
}

void TermDispatcher::csiPlain(char32_t final, const VtParams &params)
{
    TermScreen &s = m_screen;
    switch (final) {
    case '@': s.insertChars(count(params, 0)); break;
    case 'A': s.moveUp(count(params, 0)); break;
    case 'B':
    case 'e': s.moveDown(count(params, 0)); break;
    case 'C':
    case 'a': s.moveRight(count(params, 0)); break;
    case 'D': s.moveLeft(count(params, 0)); break;
    case 'E':
        s.moveDown(count(params, 0));
        s.carriageReturn();
        break;
    case 'F':
        s.moveUp(count(params, 0));
        s.carriageReturn();
        break;
    case 'G':
    case '`': s.moveToColumn(count(params, 0) - 1); break;
    case 'H':
    case 'f': s.moveTo(count(params, 0) - 1, count(params, 1) - 1); break;
    case 'I': s.tab(count(params, 0)); break;
    // For the erase commands 0 is a choice of its own, so the raw parameter is passed; count()
    // would turn it into 1.
    case 'J': s.eraseInDisplay(params.at(0, 0)); break;
    case 'K': s.eraseInLine(params.at(0, 0)); break;
    case 'L': s.insertLines(count(params, 0)); break;
    case 'M': s.deleteLines(count(params, 0)); break;
    case 'P': s.deleteChars(count(params, 0)); break;
    case 'S': s.scrollUp(count(params, 0)); break;
    case 'T': s.scrollDown(count(params, 0)); break;
    case 'X': s.eraseChars(count(params, 0)); break;
    case 'Z': s.backTab(count(params, 0)); break;
    case 'b': s.repeatLast(count(params, 0)); break;
    case 'c':
        if (params.at(0, 0) == 0)
            m_reply(PrimaryAttributes);
        break;
    case 'd': s.moveToRow(count(params, 0) - 1); break;
    case 'g':
        if (params.at(0, 0) == 0)
            s.tabStops().clear(s.cursorCol());
        else if (params.at(0, 0) == 3)
            s.tabStops().clearAll();
        break;
    case 'h': setMode(params, true); break;
    case 'l': setMode(params, false); break;
    case 'm': TermSgr::apply(params, s.pen()); break;
    case 'n': statusReport(params.at(0, 0), false); break;
    // An absent or zero bottom means the last row: on a screen of 24 rows, ESC [ 5 r sets rows 4
    // to 23, counted from 0.
    case 'r': s.setScrollRegion(count(params, 0) - 1, (params.at(1, 0) > 0 ? params.at(1, 0) : s.rows()) - 1); break;
    case 's': s.saveCursor(); break;
    case 'u': s.restoreCursor(); break;
    default: break;
    }
}

void TermDispatcher::csiPrivate(char32_t final, const VtParams &params)
{
    switch (final) {
    case 'h': setPrivateMode(params, true); break;
    case 'l': setPrivateMode(params, false); break;
    case 'n': statusReport(params.at(0, 0), true); break;
    case 'J': m_screen.eraseInDisplay(params.at(0, 0)); break;
    case 'K': m_screen.eraseInLine(params.at(0, 0)); break;
    default: break;
    }
}

void TermDispatcher::setMode(const VtParams &params, bool on)
{
    // One sequence may carry several modes; an unknown number is skipped and the others still
    // apply.
    for (int i = 0; i < params.size(); ++i) {
        if (params.at(i) == 4)
            m_screen.modes().insertMode = on;
        else if (params.at(i) == 20)
            m_screen.modes().newlineMode = on;
    }
}

void TermDispatcher::setPrivateMode(const VtParams &params, bool on)
{
    TermModes &modes = m_screen.modes();
    for (int i = 0; i < params.size(); ++i) {
        switch (params.at(i)) {
        case 1: modes.applicationCursor = on; break;
        case 5:
            // Reverse video changes the look of the whole screen without touching a cell, so all
            // rows are marked dirty. The test must precede the assignment, or a real change would
            // go unnoticed.
            if (modes.reverseVideo != on)
                m_screen.grid().markAllDirty();
            modes.reverseVideo = on;
            break;
        case 6:
            // Set before the move, so that moveTo() runs under the new mode; the cursor goes home
            // on switching off as well.
            modes.originMode = on;
            m_screen.moveTo(0, 0);
            break;
        case 7: m_screen.setAutowrap(on); break;
        case 25: modes.cursorVisible = on; break;
        case 47:
        case 1047: m_screen.setAltScreen(on, false); break;
        case 1048:
            if (on)
                m_screen.saveCursor();
            else
                m_screen.restoreCursor();
            break;
        case 1049: m_screen.setAltScreen(on, true); break;
        case 2004: modes.bracketedPaste = on; break;
        // The tracking modes share one field, so the last one switched on wins; 1005, 1006 and
        // 1015 share the encoding field in the same way.
        case 9: switchMouseMode(modes.mouseTracking, TermMouseTracking::X10, on); break;
        case 1000: switchMouseMode(modes.mouseTracking, TermMouseTracking::Normal, on); break;
        case 1002: switchMouseMode(modes.mouseTracking, TermMouseTracking::ButtonEvent, on); break;
        case 1003: switchMouseMode(modes.mouseTracking, TermMouseTracking::AnyEvent, on); break;
        case 1004: modes.focusEvents = on; break;
        case 1005: switchMouseMode(modes.mouseEncoding, TermMouseEncoding::Utf8, on); break;
        case 1006: switchMouseMode(modes.mouseEncoding, TermMouseEncoding::Sgr, on); break;
        case 1007: modes.alternateScroll = on; break;
        case 1015: switchMouseMode(modes.mouseEncoding, TermMouseEncoding::Urxvt, on); break;
        default: break;
        }
    }
}

void TermDispatcher::statusReport(int which, bool decPrivate)
{
    // The operating status is answered only in its plain form, while the position report below
    // repeats the '?' of a private request.
    if (which == 5 && !decPrivate) {
        m_reply(StatusOk);
        return;
    }
    if (which != 6)
        return;
    // In origin mode the row counts from the top of the scroll region: cursor row 7 with the top
    // at 4 gives 3, reported as 4.
    const int row = m_screen.cursorRow() - (m_screen.modes().originMode ? m_screen.scrollTop() : 0);
    const QByteArray report = QByteArray("\033[") + (decPrivate ? "?" : "") + QByteArray::number(row + 1) + ';'
        + QByteArray::number(m_screen.cursorCol() + 1) + 'R';
    m_reply(report);
}
