#include "vterm_stream_generator.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <random>

namespace {

const QByteArray kCsi = QByteArrayLiteral("\x1b[");

// Characters whose width both width tables agree on: accented Latin, Greek, Cyrillic, box drawing
// and checks are narrow; CJK, Hangul, kana, fullwidth forms and the emoji are wide.
constexpr std::array kNarrowCharacters = {
    "\xc3\xa9", "\xc3\x9f", "\xce\xb1", "\xd0\xb6", "\xe2\x94\x80", "\xe2\x9c\x93", "\xe2\x82\xac",
};
constexpr std::array kWideCharacters = {
    "\xe4\xb8\xad", "\xe6\x96\x87", "\xed\x95\x9c", "\xe3\x83\x86", "\xef\xbc\xa1", "\xf0\x9f\x98\x80",
};
constexpr std::array kCombiningMarks = {"\xcc\x81", "\xcc\x88", "\xcc\xa3"};
constexpr char kTextPool[] = "abcdefghijklmnopqrstuvwxyz ABCXYZ0123456789.,;:-_/$#";
// Line-drawing letters show as box pieces while the DEC special graphics set is active.
constexpr char kLineDrawingPool[] = "jklmnqtuvwx";
// A line feed without a carriage return comes after a backspace: at the bottom margin libvterm keeps
// a pending wrap through it and wraps once more.
constexpr std::array kControls = {"\r", "\b\n", "\r\n", "\r\n", "\b", "\t", "\a", "\b\x0b", "\b\x0c"};
constexpr char kCursorFinals[] = "ABCDEFGd`aeIZ";
// Inside a scroll region: we stop relative vertical moves at the margins as DEC terminals do, libvterm
// only at the screen's edges.
constexpr char kSidewaysFinals[] = "CDGd`aIZ";
constexpr char kEditFinals[] = "LMST@P";
// libvterm ignores ICH and DCH on rows outside the scroll region, we edit any row.
constexpr qsizetype kLineEditCount = 4;
constexpr std::array kRenditions = {
    "0", "1", "3", "4", "5", "7", "9", "22", "23", "24", "25", "27", "29", "39", "49",
    "31", "32", "37", "30", "44", "41", "47", "40", "90", "97", "100", "107",
};
constexpr std::array kIndexes = {"\b\x1b" "D", "\x1b" "E", "\x1b" "M"};
constexpr std::array kTabStops = {"\x1b" "H", "\x1b[g", "\x1b[3g"};
// Origin mode goes off before a position report, which is left out in the origin mode scope: in it
// we count from the top margin as DEC terminals do.
constexpr std::array kReports = {"\x1b[5n", "\x1b[?6l\x1b[6n"};

struct ScopedMode
{
    VtermStreamGenerator::Scope scope;
    const char *open;
    const char *close;
    uint8_t notInside; // scopes in which this mode is left out
};

// Turning autowrap off drops our pending wrap and libvterm still wraps: a carriage return evens it
// out. 1049 saves the cursor, and with it our pending wrap (a backspace ends that first) and our origin mode
// (so it stays out of that scope, as DECSC does).
// Cursor visibility is left out: libvterm saves and restores it with the cursor, we do not.
constexpr ScopedMode kScopedModes[] = {
    {VtermStreamGenerator::NoAutowrap, "\x1b[?7l\r", "\x1b[?7h", 0},
    {VtermStreamGenerator::InsertMode, "\x1b[4h", "\x1b[4l", 0},
    {VtermStreamGenerator::OriginMode, "\x1b[?6h", "\x1b[?6l", 0},
    {VtermStreamGenerator::AltScreen, "\b\x1b[?1049h", "\x1b[?1049l", VtermStreamGenerator::OriginMode},
    {VtermStreamGenerator::AltScreen, "\x1b[?1047h", "\x1b[?1047l", 0},
};

} // namespace

VtermStreamGenerator::VtermStreamGenerator(QByteArrayView choices, int rows, int cols)
    : m_choices(choices), m_rows(rows), m_cols(cols)
{
}

VtermStreamGenerator::Seeded VtermStreamGenerator::seeded(int seed)
{
    constexpr int kChoiceBytes = 300;
    std::mt19937 random(static_cast<uint32_t>(seed));
    QByteArray choices(kChoiceBytes, Qt::Uninitialized);
    for (char &byte : choices)
        byte = static_cast<char>(random());
    const int rows = 4 + seed % 7;
    const int cols = 8 + seed % 23;
    return {VtermStreamGenerator(choices, rows, cols).generate(), rows, cols};
}

QByteArray VtermStreamGenerator::generate()
{
    // libvterm restores a never-saved cursor as hidden; one save at the start gives both the same state.
    QByteArray out = QByteArrayLiteral("\x1b" "7");
    while (m_next < m_choices.size())
        appendToken(out);
    return out;
}

void VtermStreamGenerator::appendToken(QByteArray &out)
{
    using Append = void (VtermStreamGenerator::*)(QByteArray &);
    // Text comes up more often than any one sequence, as it does in real output.
    static constexpr Append kAppenders[] = {
        &VtermStreamGenerator::appendText, &VtermStreamGenerator::appendText,
        &VtermStreamGenerator::appendText, &VtermStreamGenerator::appendCharacter,
        &VtermStreamGenerator::appendCombining, &VtermStreamGenerator::appendControl,
        &VtermStreamGenerator::appendControl, &VtermStreamGenerator::appendCursorMove,
        &VtermStreamGenerator::appendErase, &VtermStreamGenerator::appendEdit,
        &VtermStreamGenerator::appendGraphicRendition, &VtermStreamGenerator::appendScrollRegion,
        &VtermStreamGenerator::appendScopedMode, &VtermStreamGenerator::appendNewlineMode,
        &VtermStreamGenerator::appendSaveRestore, &VtermStreamGenerator::appendIndex,
        &VtermStreamGenerator::appendTabStop, &VtermStreamGenerator::appendCharset,
        &VtermStreamGenerator::appendReport,
    };
    (this->*kAppenders[pick(std::size(kAppenders))])(out);
}

// Once the choices run out every pick is 0, which finishes the token being written in short order.
uint32_t VtermStreamGenerator::pick(uint32_t bound)
{
    if (m_next >= m_choices.size())
        return 0;
    return static_cast<uint8_t>(m_choices[m_next++]) % bound;
}

// A count parameter: sometimes left out or 0 (both mean 1), mostly small, now and then past the screen.
QByteArray VtermStreamGenerator::count()
{
    const uint32_t kind = pick(8);
    if (kind == 0)
        return {};
    if (kind == 1)
        return QByteArrayLiteral("0");
    if (kind == 2)
        return QByteArray::number(m_cols + m_rows + pick(8));
    return QByteArray::number(1 + pick(static_cast<uint32_t>(std::max(m_rows, m_cols))));
}

QByteArray VtermStreamGenerator::row()
{
    return QByteArray::number(pick(static_cast<uint32_t>(m_rows + 3)));
}

QByteArray VtermStreamGenerator::column()
{
    return QByteArray::number(pick(static_cast<uint32_t>(m_cols + 3)));
}

// Only narrow ones without autowrap, where the engines part on a wide character at the right margin,
// and in insert mode, where libvterm makes room for one half of a wide character.
const char *VtermStreamGenerator::character()
{
    if (inside(NoAutowrap | InsertMode) || pick(2) == 0)
        return kNarrowCharacters[pick(kNarrowCharacters.size())];
    return kWideCharacters[pick(kWideCharacters.size())];
}

// Scroll regions and the scoped modes last for a few tokens and do not nest with themselves.
void VtermStreamGenerator::appendScoped(QByteArray &out, Scope scope, QByteArrayView open,
                                        QByteArrayView close)
{
    if (inside(scope))
        return;
    out += open;
    m_scopes |= scope;
    for (uint32_t tokens = 1 + pick(12); tokens > 0 && m_next < m_choices.size(); --tokens)
        appendToken(out);
    m_scopes &= ~scope;
    out += close;
}

void VtermStreamGenerator::appendText(QByteArray &out)
{
    const uint32_t length = 1 + pick(16);
    for (uint32_t i = 0; i < length; ++i)
        out += kTextPool[pick(sizeof kTextPool - 1)];
}

// A narrow letter follows, since the two engines put the cursor on different halves of a wide character
// that ends at the right margin until the next character wraps it.
void VtermStreamGenerator::appendCharacter(QByteArray &out)
{
    out += character();
    out += kTextPool[pick(sizeof kTextPool - 1)];
}

// A mark always follows a base character: a mark at the very start of a row is a divergence of its own.
void VtermStreamGenerator::appendCombining(QByteArray &out)
{
    out += pick(2) == 0 ? "e" : character();
    out += kCombiningMarks[pick(kCombiningMarks.size())];
    out += kTextPool[pick(sizeof kTextPool - 1)];
}

void VtermStreamGenerator::appendControl(QByteArray &out)
{
    out += kControls[pick(kControls.size())];
}

void VtermStreamGenerator::appendCursorMove(QByteArray &out)
{
    if (pick(3) == 0) {
        out += kCsi + row() + ';' + column() + (pick(2) == 0 ? 'H' : 'f');
        return;
    }
    const QByteArrayView finals = inside(ScrollRegion) ? QByteArrayView(kSidewaysFinals)
                                                       : QByteArrayView(kCursorFinals);
    out += kCsi + count() + finals[pick(static_cast<uint32_t>(finals.size()))];
}

void VtermStreamGenerator::appendErase(QByteArray &out)
{
    const uint32_t kind = pick(3);
    if (kind == 2) {
        out += kCsi + count() + 'X';
        return;
    }
    const QByteArray selector = pick(4) == 3 ? QByteArray() : QByteArray::number(pick(3));
    out += kCsi + selector + (kind == 0 ? 'J' : 'K');
}

// Every edit ends our pending wrap and inserting or deleting lines puts our cursor in the first column,
// as on DEC terminals; libvterm keeps both. A carriage return after it evens that out. Lines are
// deleted below the top row, where libvterm would keep them in its scrollback.
void VtermStreamGenerator::appendEdit(QByteArray &out)
{
    const qsizetype choices = inside(ScrollRegion) ? kLineEditCount : qsizetype(sizeof kEditFinals - 1);
    const char final = kEditFinals[pick(static_cast<uint32_t>(choices))];
    if (final == 'M')
        out += kCsi + QByteArray::number(2 + pick(static_cast<uint32_t>(m_rows - 1))) + 'd';
    out += kCsi + count() + final + '\r';
}

void VtermStreamGenerator::appendGraphicRendition(QByteArray &out)
{
    QByteArray parameters;
    const uint32_t length = 1 + pick(3);
    for (uint32_t i = 0; i < length; ++i) {
        if (i > 0)
            parameters += ';';
        const uint32_t kind = pick(6);
        if (kind == 0)
            parameters += (pick(2) == 0 ? "38;5;" : "48;5;") + QByteArray::number(pick(256));
        else if (kind == 1)
            parameters += (pick(2) == 0 ? "38;2;" : "48;2;") + QByteArray::number(pick(256)) + ';'
                + QByteArray::number(pick(256)) + ';' + QByteArray::number(pick(256));
        else
            parameters += kRenditions[pick(kRenditions.size())];
    }
    out += kCsi + parameters + 'm';
}

// Only regions of two rows or more: libvterm homes the cursor even for a region it refuses.
void VtermStreamGenerator::appendScrollRegion(QByteArray &out)
{
    const uint32_t top = 1 + pick(static_cast<uint32_t>(m_rows - 1));
    const uint32_t bottom = top + 1 + pick(static_cast<uint32_t>(m_rows + 2 - top));
    appendScoped(out, ScrollRegion, kCsi + QByteArray::number(top) + ';' + QByteArray::number(bottom) + 'r',
                 kCsi + 'r');
}

void VtermStreamGenerator::appendScopedMode(QByteArray &out)
{
    const ScopedMode &mode = kScopedModes[pick(std::size(kScopedModes))];
    if (!inside(mode.notInside))
        appendScoped(out, mode.scope, mode.open, mode.close);
}

void VtermStreamGenerator::appendNewlineMode(QByteArray &out)
{
    out += pick(2) == 0 ? "\x1b[20h" : "\x1b[20l";
}

// We save and restore a pending wrap with the cursor, libvterm keeps its own through a restore: the
// cursor is put somewhere before a save, and a backspace ends any pending wrap before a restore. Both
// are left out in origin mode, which DECSC saves here and not in libvterm, and on the alternate
// screen, which has a saved cursor of its own here.
void VtermStreamGenerator::appendSaveRestore(QByteArray &out)
{
    if (inside(OriginMode | AltScreen))
        return;
    if (pick(2) == 0) {
        out += "\b\x1b" "8";
        return;
    }
    out += kCsi + row() + ';' + column() + "H\x1b" "7";
}

// A reverse index ends our pending wrap as IND and NEL do and not libvterm's: the cursor is put in a
// column before it.
void VtermStreamGenerator::appendIndex(QByteArray &out)
{
    const char *index = kIndexes[pick(kIndexes.size())];
    if (qstrcmp(index, "\x1b" "M") == 0)
        out += kCsi + column() + 'G';
    out += index;
}

void VtermStreamGenerator::appendTabStop(QByteArray &out)
{
    out += kTabStops[pick(kTabStops.size())];
}

// Line drawing through G1, and shifted out again in the same token. libvterm leaves ASCII that follows
// other text in one write untranslated, and after a G0 designation it drops a combining mark on the
// last column; the table of streams covers G0.
void VtermStreamGenerator::appendCharset(QByteArray &out)
{
    out += "\x1b)0\x0e";
    const uint32_t length = 1 + pick(6);
    for (uint32_t i = 0; i < length; ++i)
        out += kLineDrawingPool[pick(sizeof kLineDrawingPool - 1)];
    out += "\x0f";
}

void VtermStreamGenerator::appendReport(QByteArray &out)
{
    out += kReports[pick(inside(OriginMode) ? 1 : kReports.size())];
}
