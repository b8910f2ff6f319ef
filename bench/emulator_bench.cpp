// Our terminal emulator beside libvterm on the shared payloads, in one run, fed the same chunks.
#include "core/session/utf8_stream_decoder.h"
#include "core/term/terminal_emulator.h"
#include "vt_payloads.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Each payload is run through two terminals in turn, ours and then libvterm, and the two speeds
// and their quotient are printed. main gives VtPayloads::forEach a callback that takes a payload's
// name and bytes. Both measure functions wrap their terminal in a lambda that takes one chunk and
// hand it to the same timing helper, so the two sides differ only in what is done with a chunk.
// Terminals are built anew inside each measurement, so no screen or scrollback carries over to the
// next payload.
constexpr char kUsage[] =
    "usage: emulator_bench PAYLOAD_DIR\n"
    "  PAYLOAD_DIR holds scrolling.vte, alt-random.vte and unicode.vte, made by\n"
    "  python3 shared/bench/vt_gen.py PAYLOAD_DIR [MiB]\n"
    "  (100 MiB by default, the unicode payload a fifth of it; 10 is enough for a quick look).\n"
    "  scripts/bench-emulator [MiB] makes them in a temporary folder and runs this.\n"
    "Prints <payload>_ours and <payload>_libvterm in MB/s (10^6 bytes) and <payload>_ratio; ours is fed as a\n"
    "  UTF-8 session feeds it, through the session's decoder into the emulator.\n";
using namespace VtPayloads;

// libvterm as a client would run it: screen layer, alternate screen on, and a scrollback of the same
// depth as ours that keeps the cells of every row pushed off the top.
class LibvtermSink
{
public:
    // The whole scrollback is allocated here, kScrollback rows of kCols cells, so pushLine only
    // copies while the clock runs.
    LibvtermSink() : m_vterm(vterm_new(kRows, kCols)), m_scrollback(kScrollback * kCols)
    {
        vterm_set_utf8(m_vterm, 1);
        VTermScreen *screen = vterm_obtain_screen(m_vterm);
        // libvterm keeps this object's address and hands it back to pushLine as user, so the
        // object must stay where it is; that is why copying is deleted.
        vterm_screen_set_callbacks(screen, &kCallbacks, this);
        vterm_screen_enable_altscreen(screen, 1);
        vterm_screen_reset(screen, 1);
    }
    ~LibvtermSink() { vterm_free(m_vterm); }
    LibvtermSink(const LibvtermSink &) = delete;
    LibvtermSink &operator=(const LibvtermSink &) = delete;

    void write(QByteArrayView bytes)
    {
        vterm_input_write(m_vterm, bytes.data(), static_cast<size_t>(bytes.size()));
    }

private:
    static int pushLine(int cols, const VTermScreenCell *cells, void *user)
    {
        auto *self = static_cast<LibvtermSink *>(user);
        // The scrollback is a ring: row n starts at cell n * kCols, and after row kScrollback - 1
        // the index returns to 0 and the oldest row is overwritten.
        auto line = self->m_scrollback.begin() + self->m_nextLine * kCols;
        // The smaller width is taken so that a row wider than kCols cannot run into the next row's
        // cells.
        std::copy(cells, cells + std::min(cols, kCols), line);
        self->m_nextLine = (self->m_nextLine + 1) % kScrollback;
        return 1;
    }

    // The entries go by position: the seventh is the one libvterm calls for a row pushed off the
    // top, and the null ones are skipped.
    static inline const VTermScreenCallbacks kCallbacks = {
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &pushLine, nullptr,
    };

    VTerm *m_vterm;
    std::vector<VTermScreenCell> m_scrollback;
    int m_nextLine = 0;
};

double megabytesPerSecond(const QByteArray &payload, const Sink &sink)
{
    // The qualifier is needed, as a plain call would find only this function of the same name,
    // which hides the one from VtPayloads.
    return VtPayloads::megabytesPerSecond(payload.size(), secondsToFeed(payload, sink));
}

// The road of a UTF-8 session: the session's decoder, then the emulator.
double measureOurs(const QByteArray &payload)
{
    TerminalEmulator term(kCols, kRows, kScrollback);
    Utf8StreamDecoder decoder;
    return megabytesPerSecond(payload, [&](QByteArrayView chunk) { term.writeText(decoder.decode(chunk)); });
}

double measureLibvterm(const QByteArray &payload)
{
    LibvtermSink sink;
    return megabytesPerSecond(payload, [&sink](QByteArrayView chunk) { sink.write(chunk); });
}

} // namespace

int main(int argc, char **argv)
{
    return VtPayloads::forEach(argc, argv, kUsage, [](const char *name, const QByteArray &payload) {
        const double ours = measureOurs(payload);
        const double libvterm = measureLibvterm(payload);
        // The ratio is above 1 when ours is faster: 300 MB/s beside 200 prints 1.50 x.
        std::printf("%s_ours: %.1f MB/s\n%s_libvterm: %.1f MB/s\n%s_ratio: %.2f x\n", name, ours, name, libvterm,
                    name, ours / libvterm);
    });
}
