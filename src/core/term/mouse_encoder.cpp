/*
 * Turns pointer events into mouse reports. report() updates the held button and the last cell,
 * asks wanted() whether the tracking mode covers the event, builds the button code and has
 * encode() write it. The state is updated even when nothing is sent, so the encoder must be given
 * events in order, unreported ones included.
 */
#include "core/term/mouse_encoder.h"

#include "core/term/term_modes.h"

namespace {

constexpr int ReleaseCode = 3;
constexpr int MotionFlag = 32;
constexpr int WheelFlag = 64;
// The byte encodings add 32 to every value; one byte holds up to 255, UTF-8 up to 2047.
constexpr int ByteOffset = 32;
constexpr int MaxByteValue = 255;
constexpr int MaxUtf8Value = 2047;

int buttonCode(TermMouseButton button)
{
    switch (button) {
    case TermMouseButton::Left: return 0;
    case TermMouseButton::Middle: return 1;
    case TermMouseButton::Right: return 2;
    case TermMouseButton::WheelUp: return WheelFlag;
    case TermMouseButton::WheelDown: return WheelFlag + 1;
    case TermMouseButton::None: return ReleaseCode;
    }
    return ReleaseCode;
}

int modifierBits(TermModifiers modifiers)
{
    // These bits lie between the button number (0 to 3) and the motion flag (32), so they can be
    // OR-ed in without a clash.
    return (modifiers & TermModifier::Shift ? 4 : 0) | (modifiers & TermModifier::Alt ? 8 : 0)
        | (modifiers & TermModifier::Ctrl ? 16 : 0);
}

bool isWheel(TermMouseButton button)
{
    return button == TermMouseButton::WheelUp || button == TermMouseButton::WheelDown;
}

// Appends value + 32 as one byte or as UTF-8; false when it does not fit.
bool appendValue(QByteArray &out, int value, bool utf8)
{
    const int encoded = value + ByteOffset;
    if (!utf8) {
        // The last 1-based column that fits is 223, since 223 + 32 = 255; UTF-8 reaches 2015.
        if (encoded > MaxByteValue)
            return false;
        out += char(encoded);
        return true;
    }
    if (encoded > MaxUtf8Value)
        return false;
    if (encoded < 0x80) {
        out += char(encoded);
        return true;
    }
    // Column 100 becomes 132 (0x84), written as C2 84.
    out += char(0xC0 | (encoded >> 6));
    out += char(0x80 | (encoded & 0x3F));
    return true;
}

} // namespace

QByteArray MouseEncoder::report(TermMouseAction action, TermMouseButton button, TermModifiers modifiers, int col, int row)
{
    // A wheel step is not held down, so it must not replace the button of a drag.
    if (action == TermMouseAction::Press && !isWheel(button))
        m_held = button;
    // Copied before a release clears it, because the release report still needs the button that
    // went up.
    const TermMouseButton held = m_held;
    if (action == TermMouseAction::Release)
        m_held = TermMouseButton::None;
    // Presses and releases set the last cell too, so a move inside the cell just clicked sends
    // nothing.
    const bool moved = col != m_lastCol || row != m_lastRow;
    m_lastCol = col;
    m_lastRow = row;
    if (action == TermMouseAction::Move && !moved)
        return {};
    if (!wanted(action, held))
        return {};
    int code = buttonCode(action == TermMouseAction::Press ? button : held);
    if (action == TermMouseAction::Move)
        code = buttonCode(held) | MotionFlag;
    // X10 tracking sends the bare button; the other modes add the modifiers, so Ctrl with the left
    // button gives 16.
    if (m_modes.mouseTracking != TermMouseTracking::X10)
        code |= modifierBits(modifiers);
    const bool release = action == TermMouseAction::Release;
    // Only SGR says which button went up; the older encodings send the release code.
    if (release && m_modes.mouseEncoding != TermMouseEncoding::Sgr)
        code = ReleaseCode | modifierBits(modifiers);
    return encode(code, release, col + 1, row + 1);
}

bool MouseEncoder::wanted(TermMouseAction action, TermMouseButton held) const
{
    switch (m_modes.mouseTracking) {
    case TermMouseTracking::Off: return false;
    case TermMouseTracking::X10: return action == TermMouseAction::Press;
    case TermMouseTracking::Normal: return action != TermMouseAction::Move;
    case TermMouseTracking::ButtonEvent: return action != TermMouseAction::Move || held != TermMouseButton::None;
    case TermMouseTracking::AnyEvent: return true;
    }
    return false;
}

QByteArray MouseEncoder::encode(int code, bool release, int col, int row) const
{
    switch (m_modes.mouseEncoding) {
    case TermMouseEncoding::Sgr:
        return "\033[<" + QByteArray::number(code) + ';' + QByteArray::number(col) + ';' + QByteArray::number(row)
            + (release ? 'm' : 'M');
    case TermMouseEncoding::Urxvt:
        // Only the button gets the offset here. The cell is written in decimal and has no upper
        // limit: left button at column 300, row 5 gives ESC [ 32 ; 300 ; 5 M.
        return "\033[" + QByteArray::number(code + ByteOffset) + ';' + QByteArray::number(col) + ';'
            + QByteArray::number(row) + 'M';
    case TermMouseEncoding::Default:
    case TermMouseEncoding::Utf8:
        break;
    }
    const bool utf8 = m_modes.mouseEncoding == TermMouseEncoding::Utf8;
    QByteArray out("\033[M");
    // Needs no range check: the largest code, wheel down with all three modifiers, is 65 + 28 =
    // 93, which makes 125.
    out += char(code + ByteOffset);
    if (!appendValue(out, col, utf8) || !appendValue(out, row, utf8))
        return {};
    return out;
}
