#pragma once

#include "core/term/term_dispatcher.h"
#include "core/term/vt_parser.h"

#include <QStringView>

class TermScreen;

// Feeds decoded remote output through the parser to the screen and the dispatcher.
// Runs of printable ASCII in the ground state skip the state machine and go to the screen whole, and so do
// runs of text beyond ASCII; the parameters of a control sequence go to the parser as one run.
class TermParserDriver
{
public:
    TermParserDriver(TermScreen &screen, TermDispatcher::Reply reply);

    void writeText(QStringView text);

private:
    // Characters decoded per call of the screen's bulk print.
    static constexpr int kTextRun = 256;

    // Prints the run of text at or above U+00A0 at the start of [p, end), surrogate pairs joined, while
    // the parser is in the ground state; answers where the run ended. A surrogate without its other half
    // ends the run, so the character-wise path decides what it becomes.
    const char16_t *printText(const char16_t *p, const char16_t *end);
    void feed(char32_t c);

    TermScreen &m_screen;
    TermDispatcher m_dispatcher;
    VtParser m_parser;
    char16_t m_highSurrogate = 0;
};
