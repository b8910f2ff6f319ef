/*
 * Hands out the stored pause, then doubles it up to the cap: 40000 is followed by 60000.
 */
#include "core/logic/ai/ai_retry_delay.h"

AiRetryDelay::AiRetryDelay(int firstMs, int capMs) : m_firstMs(firstMs), m_capMs(capMs), m_nextMs(firstMs) {}

int AiRetryDelay::next()
{
    const int pause = m_nextMs;
    m_nextMs = int(qMin<qint64>(qint64(m_nextMs) * 2, m_capMs));
    return pause;
}
