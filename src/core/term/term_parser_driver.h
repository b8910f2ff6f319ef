#pragma once

#include "core/term/term_dispatcher.h"
#include "core/term/utf8_decoder.h"
#include "core/term/vt_parser.h"

#include <QStringView>

class TermScreen;

// Feeds remote output through the decoder and the parser to the screen and the dispatcher.
// Runs of printable ASCII in the ground state skip the state machine and go to the screen whole.
class TermParserDriver
{
public:
    TermParserDriver(TermScreen &screen, TermDispatcher::Reply reply);

    void write(const char *data, qsizetype size);
    void writeText(QStringView text);

private:
    void feed(char32_t c);

    TermScreen &m_screen;
    TermDispatcher m_dispatcher;
    VtParser m_parser;
    Utf8Decoder m_decoder;
    char16_t m_highSurrogate = 0;
};
