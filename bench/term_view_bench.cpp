// The terminal view painting our emulator, beside the emulator alone, on the shared payloads; and
// one typed letter at a prompt with the command hints on; and the output path with highlighting.
#include "core/common/locator.h"
#include "core/logic/config/config_service_logic.h"
#include "core/logic/highlight/highlight_state.h"
#include "core/logic/hint/shortcut_commands.h"
#include "core/logic/term/term_highlighter.h"
#include "core/model/highlight_model.h"
#include "core/model/record_adapters.h"
#include "core/model/term_model.h"
#include "core/session/term_output_pipeline.h"
#include "core/session/utf8_stream_decoder.h"
#include "core/storage/store_engine.h"
#include "core/storage/store_helper.h"
#include "core/term/term_frame_clock.h"
#include "core/term/terminal_emulator.h"
#include "paint_counter.h"
#include "platform/data_protection.h"
#include "support/highlighted_clock.h"
#include "view/terminal/terminal_view.h"
#include "view/desktop/term/widget/term_hint_box.h"
#include "vt_payloads.h"

#include <QApplication>
#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <ctime>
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
    "<payload>_frame_cost, the time of one frame.\n"
    "First hint_key: one typed \"s\" at a prompt with hints on (144 rows: the AI row and 143 of the\n"
    "table), the key's whole road through view, hint list and the box's paint, the mean of 200 keys.\n"
    "Last, highlight_ratio: the throughput of the output path on scrolling.vte with the seeded highlight\n"
    "rule painted over the whole buffer once per frame, over that without rules; and highlight_session / highlight_session_none, the\n"
    "throughput of scrolling.vte through a session's output pipeline (decoder, emulator with a full\n"
    "scrollback, recording, the highlight pass once a frame) with three rules in force, and with none;\n"
    "highlight_frame / highlight_frame_none, the processor time of one frame of that session while 16 KiB\n"
    "of output arrive each frame.\n";
using namespace VtPayloads;

constexpr int kRuns = 2;
constexpr int kHintKeys = 200;
// typeHintKeys gives up when the list has another length, so a change in the number of hints for
// "s" must be followed here.
constexpr qsizetype kHintRows = 144;
// A steady flow of output (about 1 MB/s) into a scrollback filled first.
constexpr qsizetype kPacedBytes = 4 * kChunkSize;
// Written before the clock starts, so it costs the measured frames nothing.
constexpr qsizetype kPacedFill = 256 * kChunkSize;
constexpr int kPacedFrames = 120;

// The emulator and the decoder are new for each run, so no scrollback carries over from the run
// before. The decoder lives across the chunks, because a chunk may end inside a multi-byte
// character.
double measureCore(const QByteArray &payload)
{
    TerminalEmulator term(kCols, kRows, kScrollback);
    Utf8StreamDecoder decoder;
    return secondsToFeed(payload, [&](QByteArrayView chunk) { term.writeText(decoder.decode(chunk)); });
}

// Differs from measureCore only by the processEvents call, so the gap between the two is the cost
// of turning the event loop. It is also the base that the view's paint time and the highlight
// ratio are taken against.
double measureLoop(const QByteArray &payload)
{
    TerminalEmulator term(kCols, kRows, kScrollback);
    Utf8StreamDecoder decoder;
    return secondsToFeed(payload, [&](QByteArrayView chunk) {
        term.writeText(decoder.decode(chunk));
        QApplication::processEvents();
    });
}

// The output path with the seeded highlight rule painted over the whole buffer once a frame, as the first frame
// after a change of the rules paints it.
double measureHighlighted(const QByteArray &payload)
{
    auto ipRule = std::make_shared<HighlightModel>();
    ipRule->regex = QStringLiteral("(\\d+\\.){3}\\d+(:\\d+)?");
    ipRule->color = QStringLiteral("#55A9D3");
    CompiledHighlights &rules = CompiledHighlights::of({ipRule});
    TerminalEmulator term(kCols, kRows, kScrollback);
    Utf8StreamDecoder decoder;
    QElapsedTimer frame;
    frame.start();
    return secondsToFeed(payload, [&](QByteArrayView chunk) {
        term.writeText(decoder.decode(chunk));
        QApplication::processEvents();
        // Looked at only after a chunk, so the pass runs at most once per frame time and falls
        // within the measured seconds. A payload fed in less than one frame time gets no pass at
        // all.
        if (frame.elapsed() >= TermFrameClock::kFrameMs) {
            TermHighlighter::apply(term, rules);
            frame.restart();
        }
    });
}

void printHighlightRatio(const QByteArray &payload)
{
    // Starts far above the time of a real run, so that std::min takes the first one.
    double plain = 1e9;
    double highlighted = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        plain = std::min(plain, measureLoop(payload));
        highlighted = std::min(highlighted, measureHighlighted(payload));
    }
    // Throughput is the inverse of time, so the plain time goes on top: 2.0 s plain and 2.5 s
    // highlighted print 0.80.
    std::printf("highlight_ratio: %.2f x\n", plain / highlighted);
}

// Seconds for the payload as the session's output path runs it: each chunk goes into the emulator and the event loop
// turns, so the view's frame clock paints whatever changed, at most once per frame.
double measureView(const QByteArray &payload, int &frames)
{
    // The view is built on this emulator, so the emulator is declared first and destroyed last.
    TerminalEmulator term(kCols, kRows, kScrollback);
    TerminalView view(term);
    PaintCounter counter;
    view.installEventFilter(&counter);
    const QMargins pad = TerminalView::kDefaultPadding;
    // Sized from the font's cells plus the padding, which leaves room for the same kCols by kRows
    // grid the other measurements use.
    view.resize(kCols * view.cellMetrics().width() + pad.left() + pad.right(),
                kRows * view.cellMetrics().height() + pad.top() + pad.bottom());
    view.show();
    // Lets the window come up before the clock starts, so that showing it is not part of the
    // measured time.
    QApplication::processEvents();
    Utf8StreamDecoder decoder;
    const double seconds = secondsToFeed(payload, [&](QByteArrayView chunk) {
        term.writeText(decoder.decode(chunk));
        QApplication::processEvents();
    });
    frames = counter.frames;
    return seconds;
}

// Turns the event loop until the condition holds, and gives false once 30 seconds have passed. The
// condition is tested first, so one that already holds returns at once without handling events.
// processEvents does not wait for an event to come, so the loop keeps polling.
bool spinUntil(const std::function<bool()> &condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.hasExpired(30000))
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The settings live in a store of a temporary folder, with the hints switched on there.
bool startSettings(StoreEngine &engine, const DataProtection &protection, const QString &folder)
{
    // The steps build on each other: the record adapters are registered before the store starts,
    // and the settings are put up after it. A step that fails ends the start, and withSettings
    // then returns -1 without measuring.
    if (!registerRecordAdapters(engine.registry(), protection).ok())
        return false;
    if (!Locator::put<StoreHelper>(engine, folder, folder).initStore().ok())
        return false;
    ConfigServiceLogic &configs = Locator::put<ConfigServiceLogic>();
    bool loaded = false;
    configs.whenLoaded([&loaded](Status) { loaded = true; });
    if (!spinUntil([&] { return loaded; }))
        return false;
    configs.set(config_key::termCommandTips, true);
    // The start counts as done only when the state itself reads true, not when set returns.
    return spinUntil([&] { return configs.state.values.get(config_key::termCommandTips); });
}

double typeHintKeys();

// What measure gives, run with the settings of a temporary store; negative when they did not start.
double withSettings(const std::function<double()> &measure)
{
    // Declared first and so destroyed last: the store engine is gone before its folder is removed.
    QTemporaryDir folder;
    DataProtection protection(folder.filePath(QStringLiteral("keys")));
    StoreEngine engine;
    if (!folder.isValid() || !startSettings(engine, protection, folder.path()))
        return -1;
    // Whatever measure creates must be gone when it returns, because the locator with the settings
    // is reset right after it.
    const double measured = measure();
    Locator::reset();
    bool closed = false;
    // The locator is reset before this, as the StoreHelper in it was set up with this engine.
    // Closing answers through a callback, so the loop turns until it has come, or the time limit
    // passes, before the engine is destroyed.
    engine.close([&closed] { closed = true; });
    spinUntil([&] { return closed; });
    return measured;
}

// Milliseconds per typed letter, or a negative value when the hints did not show.
double measureHintKey()
{
    return withSettings([] {
        // The search gets its table before the first letter is typed; typeHintKeys then checks the
        // number of hints it finds.
        ShortcutSearchService::instance().init(ShortcutCommands::defaultShortcutCommands());
        return typeHintKeys();
    });
}

std::shared_ptr<HighlightModel> highlightRule(const char *regex, const char *color)
{
    auto rule = std::make_shared<HighlightModel>();
    rule->regex = QString::fromLatin1(regex);
    rule->color = QString::fromLatin1(color);
    return rule;
}

// A session with the rules in force, reading its output in UTF-8; the settings must be running.
std::unique_ptr<TermModel> openSession(const QList<std::shared_ptr<HighlightModel>> &rules)
{
    // The rules are put in place before the session is made. withSettings resets the locator after
    // each measurement, so every session starts with its own list, and an empty one gives the
    // figures without rules.
    Locator::put<HighlightState>().highlights.assign(rules);
    auto session = std::make_unique<TermModel>(std::make_unique<TerminalEmulator>(kCols, kRows, kScrollback),
                                               std::make_shared<HostModel>(), QStringLiteral("bench"), nullptr);
    session->output().open(std::make_unique<Utf8StreamDecoder>(), nullptr, {});
    return session;
}

// Seconds for the payload through a session's output pipeline, the event loop turning after each chunk as a
// connection's reads do.
double floodSession(const QByteArray &payload, const QList<std::shared_ptr<HighlightModel>> &rules)
{
    // Starting the settings and opening the session are left out of the result, since only the
    // seconds of the feed are returned.
    return withSettings([&] {
        const std::unique_ptr<TermModel> session = openSession(rules);
        // Made from the session and declared after it, so the clock is destroyed first.
        const std::unique_ptr<TermFrameClock> clock = highlightedClock(*session);
        return secondsToFeed(payload, [&session](QByteArrayView chunk) {
            session->output().write(chunk);
            QApplication::processEvents();
        });
    });
}

// Milliseconds of processor time per frame while output flows at kPacedBytes a frame into a full scrollback.
double pacedSession(const QByteArray &payload, const QList<std::shared_ptr<HighlightModel>> &rules)
{
    return withSettings([&] {
        const std::unique_ptr<TermModel> session = openSession(rules);
        const std::unique_ptr<TermFrameClock> clock = highlightedClock(*session);
        // Counts on over the whole flow, past the end of the payload, so each feed goes on where
        // the last one stopped.
        qsizetype at = 0;
        const auto feed = [&](qsizetype bytes) {
            for (qsizetype end = at + bytes; at < end; at += kChunkSize) {
                // The offset wraps round: with a payload of 10 chunks the 13th write sends the
                // third chunk again. The slice must lie wholly inside the payload, which holds
                // when the payload's size is a multiple of kChunkSize.
                session->output().write(QByteArrayView(payload).sliced(at % payload.size(), kChunkSize));
                QApplication::processEvents();
            }
        };
        feed(kPacedFill);
        // This clock counts the processor time of the process, so the idle waits between frames
        // add next to nothing. Wall time would mostly show the length of those waits.
        const std::clock_t start = std::clock();
        for (int frame = 0; frame < kPacedFrames; ++frame) {
            feed(kPacedBytes);
            QEventLoop wait;
            // One millisecond longer than a frame, so that a frame can fall due before the next
            // output arrives. The nested loop keeps handling events meanwhile, which a plain sleep
            // would not.
            QTimer::singleShot(TermFrameClock::kFrameMs + 1, &wait, &QEventLoop::quit);
            wait.exec();
        }
        // For example, 0.24 s of processor time over 120 frames is 2 ms a frame.
        return 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC / kPacedFrames;
    });
}

void printHighlightedSession(const QByteArray &payload)
{
    // The first pattern is the one measureHighlighted uses; the others add a choice of words and
    // one bounded by word edges.
    const QList<std::shared_ptr<HighlightModel>> rules{highlightRule("(\\d+\\.){3}\\d+(:\\d+)?", "#55A9D3"),
                                                       highlightRule("error|fail(ed)?", "#FF5555"),
                                                       highlightRule("\\b\\d{4}-\\d\\d-\\d\\d\\b", "#50FA7B")};
    double flood = 1e9;
    double floodNone = 1e9;
    double paced = 1e9;
    double pacedNone = 1e9;
    // Each call starts and closes settings of its own, so one turn of this loop goes through four
    // temporary stores.
    for (int run = 0; run < kRuns; ++run) {
        flood = std::min(flood, floodSession(payload, rules));
        floodNone = std::min(floodNone, floodSession(payload, {}));
        paced = std::min(paced, pacedSession(payload, rules));
        pacedNone = std::min(pacedNone, pacedSession(payload, {}));
    }
    // The flood figures are seconds and are turned into MB/s below; the paced ones are already
    // milliseconds per frame and are printed as they are.
    const double megabytes = static_cast<double>(payload.size()) / kBytesPerMegabyte;
    std::printf("highlight_session: %.1f MB/s\nhighlight_session_none: %.1f MB/s\n"
                "highlight_frame: %.3f ms\nhighlight_frame_none: %.3f ms\n",
                megabytes / flood, megabytes / floodNone, paced, pacedNone);
}

// The session and views go before the settings they read.
double typeHintKeys()
{
    // Shared, because the box asks for its session through a callback that hands out a shared
    // pointer.
    auto session = std::make_shared<TermModel>(std::make_unique<TerminalEmulator>(kCols, kRows, kScrollback),
                                               std::make_shared<HostModel>(), QStringLiteral("bench"), nullptr);
    // Parent of the view and the box, and declared before them. The two are destroyed first and
    // leave the frame's list of children; the other way round the frame would delete objects that
    // live on the stack.
    QWidget frame;
    TerminalView view(session->terminal, &frame);
    TermHintBox box([session] { return session; }, &frame);
    view.setKeyCallback([&box](QKeyEvent *event) { return box.handleKey(event); });
    // Passes the inserted text on to the box together with its place in the view and in the
    // window. Without this the typed letter would not reach box.typed.
    view.setInsertCallback([&box](const QString &text, const QRect &inView, const QRect &inWindow) {
        box.typed(text, inView, inWindow);
    });
    frame.resize(1000, 600);
    view.setGeometry(frame.rect());
    box.setGeometry(frame.rect());
    frame.show();
    QApplication::processEvents();
    qint64 total = 0;
    // Runs 201 times: key 0 is not timed, and the total is divided by the 200 that follow.
    for (int key = 0; key <= kHintKeys; ++key) {
        // Makes every press the first letter of a new command. The events this causes are handled
        // before the timer starts.
        box.resetCommand();
        QApplication::processEvents();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
        QElapsedTimer timer;
        timer.start();
        // sendEvent returns only when the key has been handled, and repaint paints at once.
        // postEvent and update would leave the work to a later turn of the loop, outside the
        // timing.
        QApplication::sendEvent(&view, &press);
        box.repaint();
        // The first key warms the fonts and icons up.
        if (key > 0)
            total += timer.nsecsElapsed();
        // Checked after each key, the untimed one too, so a mean is given only when every key
        // brought the full list.
        if (box.logic().state.hints.size() != kHintRows)
            return -1;
    }
    // From nanoseconds to milliseconds: a total of 300,000,000 ns over 200 keys is 1.5 ms.
    return double(total) / kHintKeys / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Needs no payload, so it runs before forEach takes the arguments. A failure here ends the
    // program before a payload is measured.
    const double hintKey = measureHintKey();
    if (hintKey < 0) {
        std::fprintf(stderr, "hint_key: the hints did not show\n");
        return 1;
    }
    std::printf("hint_key: %.3f ms\n", hintKey);
    // When the output goes to a pipe or a file it is buffered, and the line would otherwise stay
    // back during the long payload runs.
    std::fflush(stdout);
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
            // The frame count is taken from the same run as the best time, so the frame cost
            // divides one run's painting by that run's own frames.
            if (seconds < view) {
                view = seconds;
                frames = runFrames;
            }
        }
        const double megabytes = static_cast<double>(payload.size()) / kBytesPerMegabyte;
        // With a loop of 2.0 s, a view of 2.5 s and 50 frames the paint share is 20 % and a frame
        // costs 10 ms. The lower bound of one frame avoids a division by zero when nothing was
        // painted.
        std::printf("%s_core: %.1f MB/s\n%s_loop: %.1f MB/s\n%s_view: %.1f MB/s\n%s_paint_share: %.1f %%\n"
                    "%s_frames: %d frames\n%s_frame_cost: %.2f ms\n",
                    name, megabytes / core, name, megabytes / loop, name, megabytes / view, name,
                    100.0 * (1.0 - loop / view), name, frames, name, 1000.0 * (view - loop) / std::max(frames, 1));
        // Leaves only this callback: the highlight figures are made from the scrolling payload
        // alone.
        if (std::strcmp(name, "scrolling") != 0)
            return;
        printHighlightRatio(payload);
        printHighlightedSession(payload);
    });
}
