#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

// Turns arbitrary choice bytes into a stream of text and control sequences that both our emulator and
// libvterm implement the same way, so any difference on screen is a fault. The same bytes always give
// the same stream: the seeded test and the fuzzer share this mapping.
class VtermStreamGenerator
{
public:
    // rows of 2 or more
    VtermStreamGenerator(QByteArrayView choices, int rows, int cols);

    QByteArray generate();

    // The stream of a seed, at a size the seed picks: what the seeded tests run.
    struct Seeded
    {
        QByteArray stream;
        int rows;
        int cols;
    };
    static Seeded seeded(int seed);

    // Modes that last for a few tokens, so that what parts the two engines inside them can be left out.
    enum Scope : uint8_t {
        ScrollRegion = 1 << 0,
        NoAutowrap = 1 << 1,
        InsertMode = 1 << 2,
        OriginMode = 1 << 3,
        AltScreen = 1 << 4,
    };

private:
    bool inside(uint8_t scopes) const { return m_scopes & scopes; }
    uint32_t pick(uint32_t bound);
    QByteArray count();
    QByteArray row();
    QByteArray column();
    const char *character();

    void appendToken(QByteArray &out);
    void appendScoped(QByteArray &out, Scope scope, QByteArrayView open, QByteArrayView close);
    void appendText(QByteArray &out);
    void appendCharacter(QByteArray &out);
    void appendCombining(QByteArray &out);
    void appendControl(QByteArray &out);
    void appendCursorMove(QByteArray &out);
    void appendErase(QByteArray &out);
    void appendEdit(QByteArray &out);
    void appendGraphicRendition(QByteArray &out);
    void appendScrollRegion(QByteArray &out);
    void appendScopedMode(QByteArray &out);
    void appendNewlineMode(QByteArray &out);
    void appendSaveRestore(QByteArray &out);
    void appendIndex(QByteArray &out);
    void appendTabStop(QByteArray &out);
    void appendCharset(QByteArray &out);
    void appendReport(QByteArray &out);

    QByteArrayView m_choices;
    qsizetype m_next = 0;
    int m_rows;
    int m_cols;
    uint8_t m_scopes = 0;
};
