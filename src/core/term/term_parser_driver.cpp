/*
 * Turns UTF-16 terminal output into screen text and control actions. writeText first tries to hand
 * over whole runs, to the parser inside a sequence or to the screen in ground state. What no run
 * takes goes through feed one character at a time, and feed passes finished sequences to the
 * dispatcher. The parser and a pending high surrogate outlive a call, so a sequence or a pair may
 * be split between two writes.
 */
#include "core/term/term_parser_driver.h"

#include "core/term/term_screen.h"

namespace {

// A surrogate without its other half shows as this.
constexpr char32_t kReplacement = 0xFFFD;

} // namespace

TermParserDriver::TermParserDriver(TermScreen &screen, TermDispatcher::Reply reply)
    : m_screen(screen), m_dispatcher(screen, std::move(reply))
{
}

void TermParserDriver::writeText(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    while (p != end) {
        // A high surrogate still waiting must be settled first, or a run would overtake it.
        if (m_highSurrogate == 0) {
            const char16_t *next = !m_parser.inGround() ? m_parser.feedParams(p, end)
                                   : *p < 0x80          ? m_screen.printAscii(p, end)
                                                        : printText(p, end);
            // No progress means this unit needs the path below, which consumes exactly one.
            if (next != p) {
                p = next;
                continue;
            }
        }
        const char16_t unit = *p++;
        if (QChar::isHighSurrogate(unit)) {
            // Two high halves in a row: the older one can no longer be completed.
            if (m_highSurrogate)
                feed(kReplacement);
            m_highSurrogate = unit;
            continue;
        }
        if (QChar::isLowSurrogate(unit)) {
            feed(m_highSurrogate ? QChar::surrogateToUcs4(m_highSurrogate, unit) : kReplacement);
            m_highSurrogate = 0;
            continue;
        }
        if (m_highSurrogate) {
            feed(kReplacement);
            m_highSurrogate = 0;
        }
        feed(unit);
    }
}

const char16_t *TermParserDriver::printText(const char16_t *p, const char16_t *end)
{
    char32_t text[kTextRun];
    int count = 0;
    while (p != end && *p >= 0xA0 && count < kTextRun) {
        if (!QChar::isSurrogate(*p)) {
            text[count++] = *p++;
            continue;
        }
        // Leaves a broken or split pair to writeText, which can hold a high half until the next
        // call.
        if (!QChar::isHighSurrogate(*p) || end - p < 2 || !QChar::isLowSurrogate(p[1]))
            break;
        text[count++] = QChar::surrogateToUcs4(p[0], p[1]);
        p += 2;
    }
    if (count > 0)
        m_screen.printText(text, count);
    return p;
}

void TermParserDriver::feed(char32_t c)
{
    // Text outside sequences needs no state machine: C1 controls end at U+009F.
    if (c >= 0xA0 && m_parser.inGround()) {
        m_screen.print(c);
        return;
    }
    switch (m_parser.feed(c)) {
    case VtParser::Action::Print:
        m_screen.print(c);
        break;
    case VtParser::Action::Execute:
        m_dispatcher.execute(c);
        break;
    case VtParser::Action::EscDispatch:
        m_dispatcher.escape(m_parser);
        break;
    case VtParser::Action::CsiDispatch:
        m_dispatcher.csi(m_parser);
        break;
    case VtParser::Action::None:
        break;
    }
}
