// The terminal view painting our emulator, beside the emulator alone, on the shared payloads.
#include "core/logic/term/term_highlighter.h"
#include "core/model/highlight_model.h"
#include "core/session/term_output_pipeline.h"
#include "core/term/terminal_emulator.h"
#include "view/desktop/term/terminal/terminal_view.h"
#include "vt_payloads.h"

#include <QApplication>
#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr char kUsage[] =
    "usage: term_view_bench PAYLOAD_DIR   (on a display: xvfb-run -a term_view_bench PAYLOAD_DIR)\n"
    "  PAYLOAD_DIR holds scrolling.vte, alt-random.vte and unicode.vte, made by\n"
    "  python3 shared/bench/vt_gen.py PAYLOAD_DIR [MiB] (100 MiB by default).\n"
    "Prints in MB/s (10^6 bytes), the best of two runs each: <payload>_core, the emulator alone;\n"
    "<payload>_loop, the emulator with the event loop turning after each chunk as the session's output\n"
    "path does; <payload>_view, the same with the view shown and painting. Then <payload>_paint_share,\n"
    "the part of the view's time spent painting (beyond _loop); <payload>_frames, the frames painted;\n"
    "<payload>_frame_cost, the time of one frame. Last, highlight_ratio: the throughput of the output path on\n"
    "scrolling.vte with the seeded highlight rule painted once per frame, over that without rules.\n";
using namespace VtPayloads;

constexpr int kRuns = 2;

double measureCore(const QByteArray &payload)
{
    TerminalEmulator term(kCols, kRows, kScrollback);
    return secondsToFeed(payload, [&term](QByteArrayView chunk) { term.write(chunk); });
}

double measureLoop(const QByteArray &payload)
{
    TerminalEmulator term(kCols, kRows, kScrollback);
    return secondsToFeed(payload, [&term](QByteArrayView chunk) {
        term.write(chunk);
        QApplication::processEvents();
    });
}

// The output path with the seeded highlight rule: the session paints the rules over the whole buffer once a
// frame while output goes on.
double measureHighlighted(const QByteArray &payload)
{
    auto ipRule = std::make_shared<HighlightModel>();
    ipRule->regex = QStringLiteral("(\\d+\\.){3}\\d+(:\\d+)?");
    ipRule->color = QStringLiteral("#55A9D3");
    CompiledHighlights &rules = CompiledHighlights::of({ipRule});
    TerminalEmulator term(kCols, kRows, kScrollback);
    QElapsedTimer frame;
    frame.start();
    return secondsToFeed(payload, [&](QByteArrayView chunk) {
        term.write(chunk);
        QApplication::processEvents();
        if (frame.elapsed() >= TermOutputPipeline::kFrameMs) {
            TermHighlighter::apply(term, rules);
            frame.restart();
        }
    });
}

void printHighlightRatio(const QByteArray &payload)
{
    double plain = 1e9;
    double highlighted = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        plain = std::min(plain, measureLoop(payload));
        highlighted = std::min(highlighted, measureHighlighted(payload));
    }
    std::printf("highlight_ratio: %.2f x\n", plain / highlighted);
}

// Counts the frames the view paints.
class PaintCounter : public QObject
{
public:
    int frames = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        frames += event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

// Seconds for the payload as the session's output path runs it: each chunk goes into the emulator and the event loop
// turns, so the view's frame clock paints whatever changed, at most once per frame.
double measureView(const QByteArray &payload, int &frames)
{
    TerminalEmulator term(kCols, kRows, kScrollback);
    TerminalView view(term);
    PaintCounter counter;
    view.installEventFilter(&counter);
    const QMargins pad = TerminalView::kDefaultPadding;
    view.resize(kCols * view.cellMetrics().width() + pad.left() + pad.right(),
                kRows * view.cellMetrics().height() + pad.top() + pad.bottom());
    view.show();
    QApplication::processEvents();
    const double seconds = secondsToFeed(payload, [&term](QByteArrayView chunk) {
        term.write(chunk);
        QApplication::processEvents();
    });
    frames = counter.frames;
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return VtPayloads::forEach(argc, argv, kUsage, [](const char *name, const QByteArray &payload) {
        // Runs alternate, so that a busy moment of the machine does not favour one side.
        double core = 1e9;
        double loop = 1e9;
        double view = 1e9;
        int frames = 0;
        for (int run = 0; run < kRuns; ++run) {
            core = std::min(core, measureCore(payload));
            loop = std::min(loop, measureLoop(payload));
            int runFrames = 0;
            const double seconds = measureView(payload, runFrames);
            if (seconds < view) {
                view = seconds;
                frames = runFrames;
            }
        }
        const double megabytes = static_cast<double>(payload.size()) / kBytesPerMegabyte;
        std::printf("%s_core: %.1f MB/s\n%s_loop: %.1f MB/s\n%s_view: %.1f MB/s\n%s_paint_share: %.1f %%\n"
                    "%s_frames: %d frames\n%s_frame_cost: %.2f ms\n",
                    name, megabytes / core, name, megabytes / loop, name, megabytes / view, name,
                    100.0 * (1.0 - loop / view), name, frames, name, 1000.0 * (view - loop) / std::max(frames, 1));
        if (std::strcmp(name, "scrolling") == 0)
            printHighlightRatio(payload);
    });
}
