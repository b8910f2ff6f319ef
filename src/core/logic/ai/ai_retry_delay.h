#pragma once

#include <QtGlobal>

// The pauses before the assistant stream is sent again: the first one, then each twice the one
// before, never more than the cap. A reply that brings events starts the series over.
class AiRetryDelay
{
public:
    static constexpr int kFirstMs = 5000;
    static constexpr int kCapMs = 60000;

    explicit AiRetryDelay(int firstMs = kFirstMs, int capMs = kCapMs);

    // The pause before the next attempt; the one after it grows.
    int next();
    void reset() { m_nextMs = m_firstMs; }

private:
    int m_firstMs;
    int m_capMs;
    int m_nextMs;
};
