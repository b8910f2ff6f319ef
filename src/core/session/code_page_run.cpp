/*
 * Drives a converter over an input in a loop, doubling the output buffer until something other
 * than lack of room stops it.
 */
#include "code_page_run.h"

namespace {

// Room for the converter's longest single output step, so a tiny guess still makes progress.
constexpr qsizetype kMinimumRoom = 16;

} // namespace

CodePageRun CodePageRun::convert(CodePageConverter &converter, QByteArrayView input, qsizetype outputGuess)
{
    CodePageRun run;
    // A guess of 6 gives 16 bytes, then 32 and 64 as needed.
    run.output.resize(qMax(outputGuess, kMinimumRoom));
    qsizetype written = 0;
    for (;;) {
        const CodePageConverter::Progress progress =
            converter.convert(input.data() + run.read, input.size() - run.read, run.output.data() + written,
                              run.output.size() - written);
        // Both counts carry over, so the call after a growth resumes where the last one stopped.
        run.read += progress.read;
        written += progress.written;
        run.stop = progress.stop;
        if (run.stop != CodePageConverter::Stop::OutputFull)
            break;
        run.output.resize(run.output.size() * 2);
    }
    run.output.truncate(written);
    return run;
}
