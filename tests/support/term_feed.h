#pragma once

#include "core/session/utf8_stream_decoder.h"
#include "core/term/terminal_emulator.h"

#include <QByteArrayView>

// Remote output into an emulator as a UTF-8 session delivers it: through the session's stream decoder.
// One feed is one stream, so a character cut between two calls comes out whole.
class TermFeed
{
public:
    explicit TermFeed(TerminalEmulator &term) : m_term(term) {}

    void operator()(QByteArrayView bytes) { m_term.writeText(m_decoder.decode(bytes)); }

private:
    TerminalEmulator &m_term;
    Utf8StreamDecoder m_decoder;
};

// One chunk of whole characters as a stream of its own.
inline void feedBytes(TerminalEmulator &term, QByteArrayView bytes)
{
    TermFeed feed(term);
    feed(bytes);
}
