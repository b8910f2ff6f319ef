// The input chooses the screen size, how the stream is cut into writes and, through the shared stream
// generator, a stream of text and sequences that both engines implement; any difference between our
// screen and libvterm's stops the run.
#include "../tests/core/term/vterm_diff.h"
#include "../tests/core/term/vterm_stream_generator.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    constexpr size_t kHeader = 3;
    if (size < kHeader)
        return 0;
    const int rows = 2 + data[0] % 14;
    const int cols = 4 + data[1] % 60;
    const qsizetype chunkSize = 1 + data[2] % 16;
    const QByteArrayView choices(data + kHeader, static_cast<qsizetype>(size - kHeader));
    const QByteArray stream = VtermStreamGenerator(choices, rows, cols).generate();
    const std::optional<QString> diff = vtermDivergence(stream, rows, cols, chunkSize);
    if (!diff)
        return 0;
    std::fprintf(stderr, "divergence at %dx%d, writes of %lld bytes\nstream: \"%s\"\n%s\n", cols, rows,
                 static_cast<long long>(chunkSize), qPrintable(vtermPrintable(stream)), qPrintable(*diff));
    std::abort();
}
