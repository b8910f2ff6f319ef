/*
 * A mutex-guarded queue of shell output that keeps normal and error output in arrival order and
 * hands it out in limited portions.
 */
#include "core/ssh/shell_output_queue.h"

bool ShellOutputQueue::push(QByteArray data, bool errorOutput)
{
    const std::lock_guard lock(m_mutex);
    const bool wasEmpty = m_pieces.empty();
    if (!wasEmpty && m_pieces.back().errorOutput == errorOutput)
        m_pieces.back().data += data;
    else
        m_pieces.push_back({std::move(data), errorOutput});
    // True tells the caller that the queue was empty before this push.
    return wasEmpty;
}

ShellOutputQueue::Taken ShellOutputQueue::take(qsizetype limit)
{
    const std::lock_guard lock(m_mutex);
    Taken taken;
    qsizetype size = 0;
    auto piece = m_pieces.begin();
    for (; piece != m_pieces.end() && size < limit; ++piece) {
        // With a limit of 10 and pieces of 6 and 8 bytes, the first is taken whole and 4 bytes of
        // the second; its other 4 stay at the front and more is true.
        if (size + piece->data.size() > limit) {
            const qsizetype room = limit - size;
            taken.pieces.push_back({piece->data.first(room), piece->errorOutput});
            piece->data.remove(0, room);
            break;
        }
        size += piece->data.size();
        taken.pieces.push_back(std::move(*piece));
    }
    m_pieces.erase(m_pieces.begin(), piece);
    taken.more = !m_pieces.empty();
    return taken;
}
