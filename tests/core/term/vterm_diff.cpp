/*
 * Feeds the same bytes to both engines and hands the two snapshots to one comparison. Only the
 * reference's snapshot takes the strictness, because the halves of wide characters to be forgiven
 * are marked there.
 */
#include "vterm_diff.h"

#include "vterm_candidate.h"
#include "vterm_comparison.h"
#include "vterm_reference.h"

std::optional<QString> vtermDivergence(QByteArrayView stream, int rows, int cols, qsizetype chunkSize,
                                       VtermStrictness strictness)
{
    VtermCandidate ours(rows, cols);
    VtermReference reference(rows, cols);
    ours.write(stream, chunkSize);
    reference.write(stream);
    return vtermFirstDifference(ours.snapshot(), reference.snapshot(strictness), strictness);
}

std::optional<QString> vtermResizeDivergence(QByteArrayView before, int rows, int cols, int newRows, int newCols,
                                             QByteArrayView after, VtermStrictness strictness)
{
    VtermCandidate ours(rows, cols);
    VtermReference reference(rows, cols);
    // The stream's own length as the piece size gives our emulator each stream in one write, so
    // the resize is the only interruption.
    ours.write(before, before.size());
    reference.write(before);
    ours.resize(newRows, newCols);
    reference.resize(newRows, newCols);
    ours.write(after, after.size());
    reference.write(after);
    return vtermFirstDifference(ours.snapshot(), reference.snapshot(strictness), strictness);
}
