#pragma once

#include "core/term/terminal_emulator.h"
#include "support/term_feed.h"
#include "vterm_snapshot.h"

#include <QByteArray>
#include <QByteArrayView>

// Our emulator behind the same snapshot view as the libvterm reference, fed as a UTF-8 session feeds it.
class VtermCandidate
{
public:
    static constexpr int ScrollbackLimit = 1000;

    VtermCandidate(int rows, int cols);

    // Feeds the bytes in pieces of at most chunkSize, so sequences split across writes are exercised.
    void write(QByteArrayView bytes, qsizetype chunkSize);
    void resize(int rows, int cols) { m_term.resize(cols, rows); }
    VtermSnapshot snapshot() const;

private:
    VtermSnapshot::Cell cellAt(int bufferRow, int col) const;

    TerminalEmulator m_term;
    TermFeed m_feed;
    QByteArray m_replies;
};
