/*
 * Passes chunks through untouched while reporting the running byte total when a callback is set.
 */
#include "with_progress.h"

WithProgress::WithProgress(Callback callback) : m_callback(std::move(callback))
{
}

QByteArrayView WithProgress::pass(QByteArrayView chunk)
{
    m_total += chunk.size();
    if (m_callback)
        m_callback(m_total);
    return chunk;
}
